// The ads and purchases service: start-up calls and the purchase initialisation per platform,
// interstitials shown or loaded, the pending reward action, purchases matched by exact identifier
// and always confirmed, requests the store cannot serve, and the delayed scene load.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/AdsManager.h"
#include "core/CoreTypes.h"
#include "core/GameConfiguration.h"
#include "core/Interstitial.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdvertSdk.h"
#include "platform/application/Application.h"
#include "platform/purchasing/Purchasing.h"

namespace game {
namespace {

using Heard = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;
constexpr const char* kAppKey = "app-key-7f3c";
constexpr const char* kStoreKey = "store-key-91ab";

/// A runtime with the simulated SDK and store attached, and the service on a scene object.
class AdsManagerTest : public testing::Test {
 protected:
  // The SDK and the store are reached through static accessors and outlive a single test, so they
  // are reset before being attached to this test's runtime. The runtime already exists here,
  // because fixture members are constructed before SetUp runs.
  void SetUp() override {
    engine::registerEngineTypes();
    registerCoreTypes();
    platform::resetPlatformServices();
    platform::attachPlatformServices(rt);
    engine::Log::get().startCapture();
  }
  // The interstitial hook is global, so it is cleared here and cannot carry over into a later
  // test. All of this happens while rt still exists, since members are destroyed only after
  // TearDown.
  void TearDown() override {
    engine::Log::get().stopCapture();
    setInterstitialHook({});
    platform::resetPlatformServices();
  }

  /// Adds the service with the given products; its start-up runs with the next frame.
  AdsManager& addService(std::vector<std::string> products = {"gem_pack", "GEM_PACK"}) {
    AdsManager& ads = rt.createObject("Ads").addComponent<AdsManager>();
    // The fields are assigned after the component is added, which is in time because start-up
    // reads them in the next frame. A test may still change them through the returned reference
    // before it runs a frame.
    ads.appKey = kAppKey;
    ads.inAppKey = kStoreKey;
    ads.bannerPosition = platform::BannerPosition::Top;
    // The two default products differ only in letter case, so a comparison that ignores case would
    // confuse them.
    ads.sku = std::move(products);
    return ads;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) rt.runFrame(kFrame);
  }
  void seconds(float total) {
    // Whole steps of 0.1 s are run and a partial step is rounded up: 7 gives 70 frames, 0.25 gives
    // 3. Subtracting 1e-4 keeps a quotient that float rounding left just above a whole number from
    // adding a frame.
    const int steps = static_cast<int>(std::ceil(total / 0.1f - 1e-4f));
    for (int i = 0; i < steps; ++i) rt.runFrame(0.1f);
  }

  platform::AdvertSdk& sdk = platform::AdvertSdk::agent();
  platform::Purchasing& store = platform::Purchasing::service();
  engine::Runtime rt;
};

// ---------------------------------------------------------------- start-up

struct StartUpCase {
  const char* name;
  const char* platformName;
  const char* inAppKey;
  // Expected state of purchasing after start-up; false only for Android with an empty key.
  bool storeInitialised;
};
// GoogleTest uses this to print a case by its name in failure messages instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& os, const StartUpCase& c) {
  return os << c.name;
}

class AdsManagerStartUpTest : public AdsManagerTest,
                              public testing::WithParamInterface<StartUpCase> {};

TEST_P(AdsManagerStartUpTest, CallsTheSdkInOrderAndInitialisesPurchasesUnlessAndroidHasNoKey) {
  const StartUpCase& c = GetParam();
  platform::Application::get().setPlatformName(c.platformName);
  // The SDK starts out paused, so the paused() check below can pass only if adding the service has
  // resumed it.
  sdk.onApplicationPause(true);
  // Loads complete in call order, after the report that init queues at once.
  Heard heard;
  // The listeners are attached before the service exists, so no report of its start-up can be
  // missed.
  sdk.rewardedAvailabilityChanged.subscribe([&](bool) { heard.push_back("init"); });
  sdk.bannerLoaded.subscribe([&] { heard.push_back("banner"); });
  sdk.interstitialReady.subscribe([&] { heard.push_back("interstitial"); });

  AdsManager& ads = addService();
  // Replaces the key set by addService; no frame has run yet, so start-up sees the value of the
  // case.
  ads.inAppKey = c.inAppKey;
  // Checked before any frame runs: publishing the instance, moving to the persistent scene and
  // resuming the SDK belong to adding the component. Initialising the SDK belongs to start-up, so
  // its key is still empty here.
  EXPECT_EQ(AdsManager::Instance.get(), &ads);
  EXPECT_EQ(ads.gameObject().scene(), &rt.persistentScene());
  EXPECT_FALSE(sdk.paused());
  EXPECT_EQ(sdk.initialisedWith(), "");

  frames(3);
  EXPECT_EQ(heard, (Heard{"init", "banner", "interstitial"}));
  EXPECT_EQ(sdk.initialisedWith(), kAppKey);
  EXPECT_EQ(sdk.bannerLoads(), 1);
  EXPECT_EQ(sdk.onScreen().bannerPosition, platform::BannerPosition::Top);
  EXPECT_EQ(sdk.interstitialLoads(), 1);
  EXPECT_EQ(store.initialised(), c.storeInitialised);
  EXPECT_EQ(static_cast<bool>(AdsManager::m_StoreController), c.storeInitialised);

  // Without an initialised store a purchase request reaches nothing.
  bool bought = false;
  ads.PurchaseProduct("gem_pack", [&] { bought = true; });
  // An initialised store counts the request, but nothing completes the purchase in this test, so
  // the callback must stay silent in all four cases.
  EXPECT_EQ(store.purchasesInitiated(), c.storeInitialised ? 1 : 0);
  EXPECT_FALSE(bought);

  // Capture has been running since SetUp, so this covers start-up and the purchase request:
  // neither key may appear in the log.
  EXPECT_FALSE(engine::Log::get().contains(kAppKey));
  EXPECT_FALSE(engine::Log::get().contains(kStoreKey));
}

// Platform and key are fully crossed: desktop initialises purchases with or without a key, Android
// only with one. The name becomes part of the test name, so it must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Platforms, AdsManagerStartUpTest,
                         testing::Values(StartUpCase{"DesktopWithoutKey", "desktop", "", true},
                                         StartUpCase{"DesktopWithKey", "desktop", kStoreKey, true},
                                         StartUpCase{"AndroidWithoutKey", "android", "", false},
                                         StartUpCase{"AndroidWithKey", "android", kStoreKey, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One frame lets the service start first. The resume check follows a confirmed pause, so its false
// value cannot be a leftover default.
TEST_F(AdsManagerTest, ForwardsPauseAndResume) {
  addService();
  frames(1);
  rt.applicationPause(true);
  EXPECT_TRUE(sdk.paused());
  rt.applicationPause(false);
  EXPECT_FALSE(sdk.paused());
}

TEST_F(AdsManagerTest, BannerIsLoadedButTheDisplayStepShowsNothing) {
  AdsManager& ads = addService();
  ads.useBanner = true;
  // Seven simulated seconds let the delayed display step come up. The log line proves that it was
  // reached, so the zero count is not just the result of too short a wait.
  seconds(7);
  EXPECT_EQ(sdk.bannersShown(), 0);
  EXPECT_TRUE(engine::Log::get().contains("banner display step skipped"));
}

// ---------------------------------------------------------------- interstitials

TEST_F(AdsManagerTest, AfterAShownInterstitialTheNextRequestOnlyLoadsAndTheOneAfterShows) {
  AdsManager& ads = addService();
  // The first frame runs start-up, which requests a load; the second gives that load time to
  // complete, so the request below finds an interstitial ready.
  frames(2);
  ads.ShowInterstitial();
  EXPECT_EQ(sdk.interstitialsShown(), 1);
  sdk.closeInterstitial();
  frames(1);

  // The first interstitial is used up, so this request finds none ready and loads instead: loads
  // go from 1 to 2 while the shown count stays at 1.
  ads.ShowInterstitial();
  EXPECT_EQ(sdk.interstitialsShown(), 1);
  EXPECT_EQ(sdk.interstitialLoads(), 2);
  frames(1);
  requestInterstitial();  // the play hook reaches the published service
  EXPECT_EQ(sdk.interstitialsShown(), 2);
  // Showing does not start a load of its own, so the count is still 2 after the second show.
  EXPECT_EQ(sdk.interstitialLoads(), 2);
}

TEST_F(AdsManagerTest, WithoutFillAnInterstitialRequestLoadsAgainAndShowsNothing) {
  // Set before start-up, because the load made there must fail too. It is the first of the three
  // loads counted below; each of the two requests adds one more.
  sdk.setInterstitialFill(false);
  AdsManager& ads = addService();
  frames(2);
  ads.ShowInterstitial();
  ads.ShowInterstitial();
  EXPECT_EQ(sdk.interstitialsShown(), 0);
  EXPECT_EQ(sdk.interstitialLoads(), 3);
}

// ---------------------------------------------------------------- rewarded videos

TEST_F(AdsManagerTest, RewardRunsTheLatestPendingActionOnceAndClearsIt) {
  AdsManager& ads = addService();
  Heard heard;
  frames(2);
  sdk.grantReward();  // nothing recorded yet: ignored
  frames(1);
  EXPECT_TRUE(heard.empty());

  ads.ShowRewardedVideo([&] { heard.push_back("a"); });
  // Replaces the action recorded just before, so one completed video runs "b" and "a" is dropped.
  ads.ShowRewardedVideo([&] { heard.push_back("b"); });
  frames(1);
  ASSERT_TRUE(sdk.completeRewarded());
  frames(1);
  EXPECT_EQ(heard, (Heard{"b"}));
  // success holds the pending action and must be empty again once the reward has run.
  EXPECT_FALSE(ads.success);

  // A repeated notice finds nothing pending: the reward is not paid twice.
  sdk.grantReward();
  frames(1);
  EXPECT_EQ(heard, (Heard{"b"}));

  // An action that asks for the next video while it runs keeps that request pending.
  ads.ShowRewardedVideo([&] {
    heard.push_back("c");
    // Granting runs "c", which records "d" before "c" has returned. The pending slot must
    // therefore be emptied before the action is called: clearing it afterwards would lose "d", and
    // the second grant would run nothing.
    ads.ShowRewardedVideo([&] { heard.push_back("d"); });
  });
  sdk.grantReward();
  frames(1);
  sdk.grantReward();
  frames(1);
  EXPECT_EQ(heard, (Heard{"b", "c", "d"}));
}

TEST_F(AdsManagerTest, UnavailableRewardedVideoRunsNoReward) {
  sdk.setRewardedAvailable(false);
  AdsManager& ads = addService();
  bool rewarded = false;
  frames(2);
  ads.ShowRewardedVideo([&] { rewarded = true; });
  frames(2);
  EXPECT_FALSE(rewarded);
  EXPECT_EQ(sdk.rewardedShown(), 0);
}

TEST_F(AdsManagerTest, RewardAfterTheServiceIsGoneIsSkipped) {
  AdsManager& ads = addService();
  bool rewarded = false;
  frames(2);
  ads.ShowRewardedVideo([&] { rewarded = true; });
  // The service goes away with a reward still pending. The SDK outlives it, so the notice below
  // arrives with no service left to act on it and the action must not run.
  rt.destroy(&ads.gameObject());
  frames(1);
  sdk.grantReward();
  frames(1);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(AdsManager::Instance);
}

// ---------------------------------------------------------------- purchases

struct PurchaseCase {
  const char* name;
  // Empty means that no purchase is requested before the store completes one.
  std::optional<std::string> requested;
  std::string completed;
  bool callbackRuns;
};
std::ostream& operator<<(std::ostream& os, const PurchaseCase& c) {
  return os << c.name;
}

class AdsManagerPurchaseTest : public AdsManagerTest,
                               public testing::WithParamInterface<PurchaseCase> {};

TEST_P(AdsManagerPurchaseTest, RunsTheCallbackOnlyForTheExactIdAndAlwaysConfirms) {
  const PurchaseCase& c = GetParam();
  AdsManager& ads = addService();
  frames(2);
  int runs = 0;
  if (c.requested) ads.PurchaseProduct(*c.requested, [&] { ++runs; });
  // The completion comes straight from the store, whether or not the test requested anything.
  store.completePurchase(c.completed);
  frames(2);
  EXPECT_EQ(runs, c.callbackRuns ? 1 : 0);
  // Confirmation does not depend on a match: an unrequested or unknown product is confirmed as
  // well, so nothing stays pending in the store.
  EXPECT_EQ(store.confirmed(), 1);
  EXPECT_EQ(store.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, AdsManagerPurchaseTest,
    testing::Values(PurchaseCase{"SameId", "gem_pack", "gem_pack", true},
                    PurchaseCase{"OtherCase", "gem_pack", "GEM_PACK", false},
                    PurchaseCase{"Unrequested", std::nullopt, "gem_pack", false},
                    PurchaseCase{"OutsideTheConfiguration", "gem_pack", "coins", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, ARequestedPurchaseRunsItsActionOnceAndEveryOtherIsCreditedFromItsPayout) {
  platform::StoreSettings settings;
  // Only "gem_pack" gets a payout, which leaves "GEM_PACK" to cover the path without an amount.
  settings.payouts = {{"gem_pack", 700}};
  store.configure(settings);
  AdsManager& ads = addService();
  frames(2);
  auto cash = [] {
    return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
  };

  // Left from an earlier run: nothing requested, credited with its payout.
  store.completePurchase("gem_pack");
  frames(2);
  EXPECT_EQ(cash(), 700);

  int runs = 0;
  // The action only counts its runs and credits nothing, so a balance that stays at 700 shows that
  // the service did not add the payout itself.
  ads.PurchaseProduct("gem_pack", [&] { ++runs; });
  store.completePurchase("gem_pack");
  frames(2);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(cash(), 700) << "the requested purchase is its action's to credit";
  EXPECT_FALSE(ads.purchaseCallBack);

  // Delivered once more: a purchase of its own, credited once, the action not run again.
  store.completePurchase("gem_pack");
  frames(2);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(cash(), 1400);

  // A product without a payout credits nothing and says so.
  store.completePurchase("GEM_PACK");
  frames(2);
  EXPECT_EQ(cash(), 1400);
  EXPECT_TRUE(engine::Log::get().contains("GEM_PACK has no amount"));
  // Four completions were made: the leftover, the requested one, the repeat and the one without a
  // payout. Each is confirmed exactly once.
  EXPECT_EQ(store.confirmed(), 4);
}

TEST_F(AdsManagerTest, CreditingHoldsTheBalanceInsideIntRange) {
  addService();
  frames(1);
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::gameCashKey, 2'147'000'000);
  // The plain sum would be 3'147'000'000, which does not fit a 32-bit int; the balance must stop
  // at the maximum instead of wrapping to a negative value.
  AdsManager::creditCash(1'000'000'000);
  EXPECT_EQ(GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey), 2'147'483'647);
}

struct RefusedCase {
  const char* name;
  std::vector<std::string> catalogue;
  bool initialisationFails;
  const char* id;
  bool storeFails;
  // Requests expected to reach the store: 0 when the request is refused beforehand, 1 when the
  // store takes it and then fails it.
  int initiated;
};
std::ostream& operator<<(std::ostream& os, const RefusedCase& c) {
  return os << c.name;
}

class AdsManagerRefusedPurchaseTest : public AdsManagerTest,
                                      public testing::WithParamInterface<RefusedCase> {};

TEST_P(AdsManagerRefusedPurchaseTest, RunsNoCallback) {
  const RefusedCase& c = GetParam();
  // The catalogue and the failure switch are set before the service starts, since start-up is when
  // purchasing is initialised.
  store.setCatalogue(c.catalogue);
  store.setInitialisationFails(c.initialisationFails);
  AdsManager& ads = addService();
  frames(2);
  bool bought = false;
  ads.PurchaseProduct(c.id, [&] { bought = true; });
  if (c.storeFails) EXPECT_TRUE(store.failPurchase(c.id));
  frames(2);
  EXPECT_FALSE(bought);
  EXPECT_EQ(store.purchasesInitiated(), c.initiated);
}

// The catalogue is separate from the products configured on the service. In NotOffered the service
// knows "gem_pack" but the store lists only "GEM_PACK"; in UnknownId neither side knows "coins".
INSTANTIATE_TEST_SUITE_P(
    Refusals, AdsManagerRefusedPurchaseTest,
    testing::Values(RefusedCase{"StoreNeverInitialised", {"gem_pack"}, true, "gem_pack", false, 0},
                    RefusedCase{"UnknownId", {"gem_pack"}, false, "coins", false, 0},
                    RefusedCase{"NotOffered", {"GEM_PACK"}, false, "gem_pack", false, 0},
                    RefusedCase{"StoreFailsIt", {"gem_pack"}, false, "gem_pack", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- scene load

TEST_F(AdsManagerTest, LoadsBuildSceneOneThreeSecondsAfterStartUpAndSurvivesIt) {
  for (bool loadScene : {false, true}) {
    SCOPED_TRACE(loadScene ? "loadScene set" : "loadScene clear");
    // Each pass gets its own runtime with the services attached to it, so the second pass starts
    // without the first one's scenes or service.
    engine::Runtime local;
    platform::attachPlatformServices(local);
    for (const char* name : {"Boot", "Menu"}) {
      // Both scenes are empty; only their order matters, which makes "Boot" build index 0 and
      // "Menu" index 1.
      local.catalogue().add(name, [] {
        return std::make_unique<engine::FunctionSceneSource>(
            std::vector<std::function<void(engine::Scene&)>>{});
      });
    }
    local.loadScene(0);
    local.runFrame(kFrame);
    AdsManager& ads = local.createObject("Ads").addComponent<AdsManager>();
    ads.loadScene = loadScene;
    local.runFrame(kFrame);  // start-up
    // 28 steps make about 2.8 s, just short of the delay, and the four steps further down bring it
    // to about 3.2 s. The margin on both sides keeps accumulated float error from deciding the
    // result.
    for (int i = 0; i < 28; ++i) local.runFrame(0.1f);
    EXPECT_EQ(local.activeScene().name(), "Boot");
    for (int i = 0; i < 4; ++i) local.runFrame(0.1f);
    EXPECT_EQ(local.activeScene().name(), loadScene ? "Menu" : "Boot");
    // After the switch to "Menu" the same instance must still be published, so the load has not
    // destroyed the service.
    EXPECT_EQ(AdsManager::Instance.get(), &ads);
    // Detached before local goes out of scope at the end of the pass.
    platform::detachPlatformServices();
  }
  // Gives the fixture's runtime its services back, the state SetUp had left.
  platform::attachPlatformServices(rt);
}

}  // namespace
}  // namespace game
