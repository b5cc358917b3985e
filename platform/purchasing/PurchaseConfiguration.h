#pragma once
// What the game hands to `Purchasing::initialize`: the store module, the Android store's public
// key (configuration: never written to the log) and the products to register. Built by the
// game's ads service at start-up.

#include <string>
#include <vector>

#include "platform/purchasing/PurchaseTypes.h"

namespace platform {

/// The products and keys of one initialisation of the purchase service.
class PurchaseConfiguration {
 public:
  /// A configuration for `module` with no products.
  static PurchaseConfiguration create(StoreModule module = StoreModule::Standard);

  /// The store module it was made for.
  StoreModule module() const { return module_; }
  /// Sets the Android store's public key.
  void setAndroidPublicKey(std::string key) { androidPublicKey_ = std::move(key); }
  /// The Android store's public key ("" when not set).
  const std::string& androidPublicKey() const { return androidPublicKey_; }
  /// Registers a product; an empty identifier is logged and ignored, a repeated one is kept once.
  void addProduct(std::string id, ProductType type);
  /// The registered products in the order added.
  const std::vector<ProductDefinition>& products() const { return products_; }

 private:
  explicit PurchaseConfiguration(StoreModule module) : module_(module) {}
  StoreModule module_;
  std::string androidPublicKey_;
  std::vector<ProductDefinition> products_;
};

}  // namespace platform
