#pragma once
// The simulated in-app purchase service. The game's ads service initialises it with a
// configuration and a listener; scenario scripts and tests play the store's side (`iapCommand`,
// `completePurchase`, `failPurchase`); the store's catalogue is content
// (`content/platform/store.json`) or set by code.
//
// Behaviour:
//  - Initialisation completes in the next frame: the listener gets the store controller, whose
//    products are those of the configuration, available when the catalogue offers them (with no
//    catalogue set, by file or code, the store offers every configured product). With
//    `initialisationFails` set it gets initialisation failed instead. A later initialisation
//    replaces the controller; one that is overtaken before it completes is dropped.
//  - The catalogue is the store's offer from now on: changing it updates the availability of the
//    current controller's products too.
//  - `initiatePurchase` of an available product leaves the purchase pending at the store until
//    the store completes or fails it (by script or, with `autoCompleteFrames`, by itself after
//    that many frames). A product that is not available fails with ProductUnavailable, one with
//    a purchase already pending fails with ExistingPurchasePending.
//  - A completed purchase may arrive unrequested (one from an earlier run); one completed before
//    initialisation is delivered right after the initialised notification. A completed product
//    outside the configuration is delivered as a product that is not available to purchase.
//  - Every notification runs on the frame thread, from the delivery queue of the runtime the
//    service is attached to, never inside the call that caused it.
//  - Each product carries the payout of its catalogue entry (`payouts` in the settings file:
//    a whole number from 0 to 1,000,000,000 per product identifier), also a delivered product
//    outside the configuration.
//  - The Android public key is configuration and never written to the log.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "platform/purchasing/PurchaseConfiguration.h"
#include "platform/purchasing/StoreController.h"
#include "platform/purchasing/StoreListener.h"
#include "platform/simulation/DeliveryQueue.h"

namespace platform {

/// The store side of the simulation (content file `content/platform/store.json`).
struct StoreSettings {
  /// Identifiers the store offers; empty: every product the game's configuration registers.
  std::optional<std::vector<std::string>> products;
  /// Initialisation reports failure instead of success.
  bool initialisationFails = false;
  /// An initiated purchase completes by itself after this many frames (headless demo runs);
  /// empty: it waits for the store's answer.
  std::optional<int> autoCompleteFrames;
  /// What one purchase of each product grants (the catalogue's payout, in the buyer's unit);
  /// a product without an entry grants 0.
  std::map<std::string, int> payouts;
};

/// The simulated purchase service (process-wide).
class Purchasing {
 public:
  /// The one service of the process.
  static Purchasing& service();
  /// Starts initialising with `configuration`; `listener` receives the notifications.
  static void initialize(StoreListener& listener, const PurchaseConfiguration& configuration);

  Purchasing(const Purchasing&) = delete;
  Purchasing& operator=(const Purchasing&) = delete;

  // --- delivery ---
  /// Delivers notifications from `runtime`'s frames (detach before that runtime is destroyed).
  void attach(engine::Runtime& runtime) { queue_.attach(runtime); }
  /// Stops delivering; queued notifications wait for the next attachment.
  void detach() { queue_.detach(); }

  // --- the store's side ---
  /// Reads the store settings from a JSON file; a missing file gives the defaults (every
  /// configured product offered), a malformed one is refused with a log line and gives the
  /// defaults. Returns true when it was applied.
  bool loadSettings(const std::filesystem::path& file);
  /// Applies store settings.
  void configure(const StoreSettings& settings);
  /// The settings in force.
  const StoreSettings& settings() const { return settings_; }
  /// The identifiers the store offers from now on.
  void setCatalogue(std::vector<std::string> products);
  /// What one purchase of `productId` grants (0 when the catalogue names nothing).
  int payout(const std::string& productId) const;
  /// Whether initialisations fail from now on.
  void setInitialisationFails(bool fails) { settings_.initialisationFails = fails; }
  /// Frames after which an initiated purchase completes by itself (empty: never).
  void setAutoCompleteFrames(std::optional<int> frames);
  /// The store completes a purchase of `productId`, requested or not.
  void completePurchase(const std::string& productId);
  /// The store fails the pending purchase of `productId`; false when none is pending.
  bool failPurchase(const std::string& productId,
                    PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled);
  /// True while a purchase of `productId` waits for the store's answer.
  bool isPending(const std::string& productId) const { return inFlight_.count(productId) > 0; }

  /// The current store controller, or null before the first completed initialisation.
  StoreController* controller() const { return controller_.get(); }

  // --- counters (scenario read-back) ---
  /// True once the service reported itself initialised.
  bool initialised() const { return controller_ != nullptr; }
  /// Calls to initiate a purchase.
  int purchaseRequests() const { return purchaseRequests_; }
  /// Purchases that reached the store for an available product.
  int purchasesInitiated() const { return purchasesInitiated_; }
  /// Purchases the listener answered Complete.
  int confirmed() const { return confirmed_; }
  /// Purchases the listener answered Pending.
  int pending() const { return pending_; }

  /// Back to the state of a fresh process: defaults, no listener, nothing queued, detached.
  void reset();

  /// Registers the service as the process-wide object `Store` with its counters.
  static void registerType(engine::TypeBuilder<Purchasing>& t);

 private:
  friend class StoreController;
  friend class StoreListener;
  Purchasing() = default;

  void initiate(StoreController& controller, const Product& product);
  void finishInitialisation(std::uint64_t serial);
  void deliverCompletion(const std::string& productId);
  void deliverFailure(const std::string& productId, PurchaseFailureReason reason);
  bool offered(const std::string& productId) const;
  void refreshAvailability();
  /// Calls `fn` with the current controller's product of that id, or a stand-in product.
  template <class Fn>
  void withProduct(const std::string& productId, Fn&& fn);

  /// Plain pointer, so a listener may be destroyed at any time, even at process exit.
  static inline StoreListener* listener_ = nullptr;

  DeliveryQueue queue_;
  StoreSettings settings_;
  std::optional<PurchaseConfiguration> configuration_;
  std::unique_ptr<StoreController> controller_;
  StoreExtensions extensions_;
  std::uint64_t initSerial_ = 0;
  std::uint64_t purchaseSerial_ = 0;
  /// Pending purchases by product id, with the serial of the request.
  std::map<std::string, std::uint64_t> inFlight_;
  /// Completions that arrived before initialisation.
  std::vector<std::string> awaitingInitialisation_;

  int purchaseRequests_ = 0;
  int purchasesInitiated_ = 0;
  int confirmed_ = 0;
  int pending_ = 0;
};

}  // namespace platform
