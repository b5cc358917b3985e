#pragma once
// The game's ads and purchases service: the only code that talks to the advert SDK and to the
// in-app purchase service. It sits on an object of the first scene, survives every scene load and
// is reached through `AdsManager::Instance`: the level flow asks it for interstitials (also
// through the play hook `requestInterstitial`), the cash store for rewarded videos and purchases.
// The SDK's notifications and the store's answers all arrive on the frame thread. A granted
// reward runs the pending reward action once and clears it; a reported purchase runs the
// requested purchase's action once, and any purchase without one (left pending from an earlier
// run, or delivered again) is credited to the cash balance with its catalogue payout.

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "platform/ads/AdvertTypes.h"
#include "platform/purchasing/StoreController.h"
#include "platform/purchasing/StoreListener.h"

namespace game {

/// Ads and purchases service (one per run).
class AdsManager : public engine::Behaviour {
 public:
  /// Registers the fields, the published instance and the operations.
  static void registerType(engine::TypeBuilder<AdsManager>& t);

  /// A service whose configuration content sets.
  AdsManager();
  /// Copies the configuration, not the pending requests or the store wiring.
  AdsManager(const AdsManager& other);
  /// The live service, published when its object is created.
  static inline engine::Handle<AdsManager> Instance;
  /// The purchase service's store controller; empty until the store reports it is initialised.
  static inline engine::Handle<platform::StoreController> m_StoreController;

  /// Pending reward action: run, and cleared, when the SDK reports a granted reward.
  engine::Action success;
  /// Action run, and cleared, when the product last requested is reported purchased.
  engine::Action purchaseCallBack;
  /// Identifier of the product requested last.
  std::string purchaseProduct;
  /// Loads build scene index 1 three seconds after start-up.
  bool loadScene = false;
  /// Application key handed to the advert SDK (configuration: never logged).
  std::string appKey;
  /// Runs the banner display step six seconds after the SDK is initialised.
  bool useBanner = false;
  /// Screen edge the banner is loaded at.
  platform::BannerPosition bannerPosition = platform::BannerPosition::Bottom;
  /// Public key of the Android store (configuration: never logged).
  std::string inAppKey;
  /// Product identifiers registered with the store, all consumable.
  std::vector<std::string> sku;

  /// Plain add of `amount` to the stored cash balance, held inside int range.
  static void creditCash(int amount);

  /// Shows a ready interstitial; otherwise requests a load and shows nothing now.
  void ShowInterstitial();
  /// Records `action` as the pending reward action and asks the SDK to show a rewarded video.
  void ShowRewardedVideo(engine::Action action);
  /// Records the request and asks the store to buy `_sku`; `_purchaseSuccessfulCallBack` runs
  /// once when exactly that identifier is reported purchased. Every other reported purchase is
  /// credited from the store catalogue's payout, so each purchase is credited exactly once.
  void PurchaseProduct(const std::string& _sku, engine::Action _purchaseSuccessfulCallBack);

 protected:
  /// Publishes the service, keeps its object across scene loads, reports "not paused".
  void onCreate() override;
  /// Initialises the advert SDK and the purchase service and schedules the delayed steps.
  void onFirstFrame() override;
  /// Forwards the pause state to the advert SDK.
  void onApplicationPause(bool paused) override;

 private:
  /// Receives the purchase service's notifications for its owner.
  class StoreListener final : public platform::StoreListener {
   public:
    explicit StoreListener(AdsManager& owner) : owner_(owner) {}
    void onInitialized(platform::StoreController& controller,
                       platform::StoreExtensions& extensions) override;
    void onInitializeFailed(platform::InitializationFailureReason reason) override;
    platform::PurchaseProcessingResult processPurchase(const platform::Product& product) override;
    void onPurchaseFailed(const platform::Product& product,
                          platform::PurchaseFailureReason reason) override;

   private:
    AdsManager& owner_;
  };

  /// Subscribes to every SDK notification; only the reward runs anything.
  void subscribeToAdverts();
  /// Registers the products and initialises the store, unless Android has no public key.
  void initialisePurchases();
  /// Initiates the purchase of `id` when the store knows and offers it.
  void buyProductId(const std::string& id);
  /// The delayed banner step; its display condition is a stored state nothing writes.
  void bannerDisplayStep();
  /// Runs `purchaseCallBack` (once) when the product is exactly the one requested last and its
  /// action is still pending; credits any other delivered purchase from the catalogue.
  void onPurchased(const platform::Product& product);
  /// Credits a purchase nobody asked for in this run (one left from an earlier run, or a second
  /// delivery) with the payout of its catalogue entry, and shows the new balance.
  void creditUnrequested(const platform::Product& product);

  StoreListener storeListener_{*this};
};

}  // namespace game
