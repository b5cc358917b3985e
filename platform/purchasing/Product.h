#pragma once
// One product of the store controller's collection: its definition (identifier and kind),
// whether the store offers it now and what its catalogue entry grants per purchase. Made by the
// purchase service at initialisation; game code reads it and hands it back to
// `StoreController::initiatePurchase`.

#include <utility>

#include "platform/purchasing/PurchaseTypes.h"

namespace platform {

/// A product the store knows.
class Product {
 public:
  /// A product with its definition and availability.
  Product(ProductDefinition definition, bool available)
      : definition_(std::move(definition)), available_(available) {}

  /// Identifier and kind.
  const ProductDefinition& definition() const { return definition_; }
  /// True when the store offers it, so a purchase can be initiated.
  bool availableToPurchase() const { return available_; }
  /// What one purchase grants in the buyer's own unit, from the store's catalogue; 0 when the
  /// catalogue names nothing.
  int payout() const { return payout_; }

 private:
  friend class Purchasing;
  ProductDefinition definition_;
  bool available_;
  int payout_ = 0;
};

}  // namespace platform
