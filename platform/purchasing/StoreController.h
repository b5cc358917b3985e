#pragma once
// The store as the game sees it once the purchase service is initialised: the product
// collection and the purchase request. Handed to `StoreListener::onInitialized`; owned by the
// service, which replaces it at the next initialisation (an `engine::Handle` to it then reads
// empty).

#include "engine/Object.h"
#include "platform/purchasing/ProductCollection.h"

namespace platform {

/// The initialised store: products and purchases.
class StoreController final : public engine::Object {
 public:
  /// A controller over `products` (made by the purchase service).
  explicit StoreController(ProductCollection products);
  StoreController(const StoreController&) = delete;

  /// The products of the configuration, with their availability.
  ProductCollection& products() { return products_; }
  const ProductCollection& products() const { return products_; }
  /// Asks the store to buy `product`; the outcome arrives as process-purchase or purchase failed.
  void initiatePurchase(const Product& product);

 private:
  ProductCollection products_;
};

}  // namespace platform
