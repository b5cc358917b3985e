/*
 * Connects the game to adverts and purchases by pairing an outgoing request with an action kept
 * until the answer arrives. On the first frame the SDK is initialised, adverts are requested and
 * listeners attached, then the store is given its products. A request stores its action in success
 * or purchaseCallBack before calling out; the answer comes back through the reward listener or
 * StoreListener, and the action is taken out before it runs. Buying works only once the store has
 * delivered its controller into the shared m_StoreController.
 */
#include "core/AdsManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "core/GameConfiguration.h"
#include "core/Interstitial.h"
#include "core/MainMenuPopUp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ads/AdvertSdk.h"
#include "platform/application/Application.h"
#include "platform/purchasing/PurchaseConfiguration.h"
#include "platform/purchasing/Purchasing.h"

namespace game {

namespace {

constexpr float kBannerDelay = 6.0f;
constexpr float kSceneLoadDelay = 3.0f;
constexpr int kNextSceneIndex = 1;

/// Subscribes a listener that ignores the notification.
template <class... Args>
void ignore(platform::Notification<Args...>& notification) {
  notification.subscribe([](const Args&...) {});
}

}  // namespace

AdsManager::AdsManager() = default;

// storeListener_ is not in the list, so its default initialiser binds it to the new object;
// copying it would copy the owner_ reference and send purchases to the source. The pending actions
// and the product start empty, so a copy cannot pay out a request made on the original.
AdsManager::AdsManager(const AdsManager& other)
    : engine::Behaviour(other),
      loadScene(other.loadScene),
      appKey(other.appKey),
      useBanner(other.useBanner),
      bannerPosition(other.bannerPosition),
      inAppKey(other.inAppKey),
      sku(other.sku) {}

void AdsManager::onCreate() {
  if (Instance && Instance.get() != this)
    engine::log("AdsManager: a second service was created; it replaces the published one");
  Instance = this;
  runtime().dontDestroyOnLoad(&gameObject());
  // The hook looks up Instance when it is called rather than capturing this, so it reaches
  // whichever service is published then and does nothing when the handle is empty.
  setInterstitialHook([] {
    if (Instance) Instance->ShowInterstitial();
  });
  platform::AdvertSdk::agent().onApplicationPause(false);
}

void AdsManager::onFirstFrame() {
  platform::AdvertSdk& sdk = platform::AdvertSdk::agent();
  sdk.init(appKey);
  sdk.loadBanner(platform::kStandardBanner, bannerPosition);
  sdk.loadInterstitial();
  subscribeToAdverts();
  if (useBanner) invoke([this] { bannerDisplayStep(); }, kBannerDelay);
  initialisePurchases();
  if (loadScene) invoke([this] { runtime().loadScene(kNextSceneIndex); }, kSceneLoadDelay);
}

void AdsManager::onApplicationPause(bool paused) {
  platform::AdvertSdk::agent().onApplicationPause(paused);
}

void AdsManager::subscribeToAdverts() {
  platform::AdvertSdk& sdk = platform::AdvertSdk::agent();
  // The SDK keeps its listeners beyond this object's life: they hold a handle, never `this`.
  sdk.rewardGranted.subscribe(
      [self = engine::Handle<AdsManager>(this)](const platform::Placement&) {
        if (!self) return;
        // The pending reward pays once: it is taken before it runs, so a repeated notice finds
        // nothing, and an action that records a new one while running keeps that one pending.
        engine::Action reward = std::move(self->success);
        self->success = nullptr;
        if (reward) reward();
      });
  ignore(sdk.bannerLoaded);
  ignore(sdk.bannerLoadFailed);
  ignore(sdk.bannerClicked);
  ignore(sdk.bannerScreenPresented);
  ignore(sdk.bannerScreenDismissed);
  ignore(sdk.bannerLeftApplication);
  ignore(sdk.interstitialReady);
  ignore(sdk.interstitialLoadFailed);
  ignore(sdk.interstitialShowSucceeded);
  ignore(sdk.interstitialShowFailed);
  ignore(sdk.interstitialClicked);
  ignore(sdk.interstitialOpened);
  ignore(sdk.interstitialClosed);
  ignore(sdk.rewardedOpened);
  ignore(sdk.rewardedClosed);
  ignore(sdk.rewardedStarted);
  ignore(sdk.rewardedEnded);
  ignore(sdk.rewardedShowFailed);
  ignore(sdk.rewardedAvailabilityChanged);
}

void AdsManager::initialisePurchases() {
  const bool android = platform::Application::get().isAndroid();
  // Only Android needs the key. Without it the store is not started, so this call brings no
  // controller and buyProductId has nothing to buy through; other platforms go on with an empty
  // key.
  if (android && inAppKey.empty()) {
    engine::log("AdsManager: no Android store key set; purchases are not initialised");
    return;
  }
  platform::PurchaseConfiguration configuration =
      platform::PurchaseConfiguration::create(platform::StoreModule::Standard);
  if (android) configuration.setAndroidPublicKey(inAppKey);
  for (const std::string& id : sku) configuration.addProduct(id, platform::ProductType::Consumable);
  platform::Purchasing::initialize(storeListener_, configuration);
}

void AdsManager::bannerDisplayStep() {
  // The display condition is a stored banner state that nothing in the game writes, so the
  // loaded banner stays hidden.
  engine::log("AdsManager: banner display step skipped: no banner state is stored");
}

void AdsManager::ShowInterstitial() {
  platform::AdvertSdk& sdk = platform::AdvertSdk::agent();
  if (sdk.isInterstitialReady())
    sdk.showInterstitial();
  else
    sdk.loadInterstitial();
}

void AdsManager::ShowRewardedVideo(engine::Action action) {
  // The slot holds one action: a second request before the reward is granted replaces the first.
  // It is filled before the SDK is called, so a notice that came during the call would find it.
  success = std::move(action);
  platform::AdvertSdk::agent().showRewardedVideo();
}

void AdsManager::PurchaseProduct(const std::string& _sku,
                                 engine::Action _purchaseSuccessfulCallBack) {
  // The wrapper is non-empty even when the caller passes no action. onPurchased therefore still
  // recognises the purchase as requested, instead of crediting the catalogue payout.
  purchaseCallBack = [callBack = std::move(_purchaseSuccessfulCallBack)] {
    if (callBack) callBack();
  };
  purchaseProduct = _sku;
  buyProductId(_sku);
}

// Checks the controller, then the catalogue, then availability, and hands over to the store only
// when all three pass. Each refusal is logged and returns without running the action, so the
// caller gets no signal.
void AdsManager::buyProductId(const std::string& id) {
  platform::StoreController* controller = m_StoreController.get();
  if (!controller) {
    engine::log("AdsManager: purchase of " + id + " skipped: the store is not initialised");
    return;
  }
  const platform::Product* product = controller->products().withId(id);
  if (!product) {
    engine::log("AdsManager: purchase of " + id + " skipped: the store does not know it");
    return;
  }
  if (!product->availableToPurchase()) {
    engine::log("AdsManager: purchase of " + id + " skipped: the store does not offer it");
    return;
  }
  controller->initiatePurchase(*product);
}

void AdsManager::onPurchased(const platform::Product& product) {
  const std::string& id = product.definition().id;
  // purchaseProduct keeps its value after a delivery; the emptied action is what marks the request
  // as used. If one request is delivered twice, the first delivery runs the action and the second,
  // with the same id, falls through to creditUnrequested.
  if (id == purchaseProduct && purchaseCallBack) {
    // The requested purchase's action credits it, once: taken before it runs, so a second
    // delivery of the same product is a purchase of its own, credited below.
    engine::Action callBack = std::move(purchaseCallBack);
    purchaseCallBack = nullptr;
    callBack();
    return;
  }
  creditUnrequested(product);
}

void AdsManager::creditUnrequested(const platform::Product& product) {
  const std::string& id = product.definition().id;
  const int amount = product.payout();
  // A payout of zero or less counts as missing, so a purchase cannot reduce the balance.
  if (amount <= 0) {
    engine::log("AdsManager: purchase of " + id + " has no amount in the store's catalogue; " +
                "nothing is credited");
    return;
  }
  creditCash(amount);
  engine::log("AdsManager: purchase of " + id + " credited " + std::to_string(amount) +
              " cash (not requested in this run)");
  if (MainMenuPopUp* dialog = MainMenuPopUp::instance.get()) dialog->UpdateText();
}

void AdsManager::creditCash(int amount) {
  const std::string& key = GameConfiguration::gameCashKey;
  // Widening before the addition keeps the sum exact: 2147483000 + 1000 gives 2147484000, which is
  // then clamped to 2147483647 and logged. In plain int that addition would overflow, which is
  // undefined.
  const std::int64_t sum =
      static_cast<std::int64_t>(GameConfiguration::GetIntegerGameKeyValue(key)) + amount;
  const std::int64_t kept = std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX);
  if (kept != sum) engine::log("AdsManager: the cash balance is full; it stays at its limit");
  GameConfiguration::SetIntegerGameKeyValue(key, static_cast<int>(kept));
}

void AdsManager::StoreListener::onInitialized(platform::StoreController& controller,
                                              platform::StoreExtensions& /*extensions*/) {
  m_StoreController = &controller;
}

void AdsManager::StoreListener::onInitializeFailed(
    platform::InitializationFailureReason /*reason*/) {}

platform::PurchaseProcessingResult AdsManager::StoreListener::processPurchase(
    const platform::Product& product) {
  // The owner handles the purchase before Complete is returned, so the store is not told it is
  // finished while the credit is still outstanding.
  owner_.onPurchased(product);
  return platform::PurchaseProcessingResult::Complete;
}

void AdsManager::StoreListener::onPurchaseFailed(const platform::Product& /*product*/,
                                                 platform::PurchaseFailureReason /*reason*/) {}

void AdsManager::registerType(engine::TypeBuilder<AdsManager>& t) {
  t.field("success", &AdsManager::success);
  t.field("purchaseCallBack", &AdsManager::purchaseCallBack);
  t.field("purchaseProduct", &AdsManager::purchaseProduct);
  t.field("loadScene", &AdsManager::loadScene);
  t.field("appKey", &AdsManager::appKey);
  t.field("useBanner", &AdsManager::useBanner);
  t.field("bannerPosition", &AdsManager::bannerPosition);
  t.field("inAppKey", &AdsManager::inAppKey);
  t.field("sku", &AdsManager::sku);
  t.staticField("Instance", &AdsManager::Instance);
  t.staticField("m_StoreController", &AdsManager::m_StoreController);
  t.published(&AdsManager::Instance);
  t.operation("ShowInterstitial", &AdsManager::ShowInterstitial);
  t.operation("ShowRewardedVideo", &AdsManager::ShowRewardedVideo);
  t.operation("PurchaseProduct", &AdsManager::PurchaseProduct);
}

}  // namespace game
