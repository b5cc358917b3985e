#pragma once
// What the purchase service tells the game. The game's ads service implements it and passes
// itself to `Purchasing::initialize`. Every notification runs on the frame thread, never inside
// the call that caused it. A listener that is destroyed is forgotten by the service, so nothing
// is delivered to it afterwards.

#include "platform/purchasing/Product.h"
#include "platform/purchasing/PurchaseTypes.h"

namespace platform {

class StoreController;

/// Receiver of the purchase service's notifications.
class StoreListener {
 public:
  virtual ~StoreListener();

  /// The service is ready; `controller` stays valid until the service is initialised again or
  /// reset (hold it as `engine::Handle<StoreController>`).
  virtual void onInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
  /// The service could not be initialised.
  virtual void onInitializeFailed(InitializationFailureReason reason) = 0;
  /// A purchase completed (requested in this run or not); answer Complete when it has been
  /// granted, Pending to confirm it later.
  virtual PurchaseProcessingResult processPurchase(const Product& product) = 0;
  /// A purchase failed or was cancelled.
  virtual void onPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;

 protected:
  StoreListener() = default;
  StoreListener(const StoreListener&) = default;
  StoreListener& operator=(const StoreListener&) = default;
};

}  // namespace platform
