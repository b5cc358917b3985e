#pragma once
// Values exchanged with the simulated in-app purchase service: product kinds, the store module,
// the reasons of failures and the listener's answer to a purchase.

#include <string>

namespace platform {

/// How a product is bought; every product of the game is consumable (it can be bought again).
enum class ProductType { Consumable };

/// The store module a purchase configuration is made for.
enum class StoreModule { Standard };

/// Why the service could not be initialised.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

/// Why a purchase failed.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  UserCancelled,
  PaymentDeclined,
  Unknown
};

/// The listener's answer to a purchase: finished, or to be confirmed later.
enum class PurchaseProcessingResult { Complete, Pending };

/// A product as the configuration declares it.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

/// The store-specific extensions handed over at initialisation (the stand-in has none).
struct StoreExtensions {};

/// Readable name of a failure reason for log lines.
const char* describe(PurchaseFailureReason reason);

}  // namespace platform
