// The simulated advert SDK: notifications only ever arrive on a later point of the frame loop,
// the interstitial load/show/close cycle, rewarded videos, the banner, its settings file, its
// counters as scripts read them, and the scenario commands that drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/PlatformCommands.h"
#include "platform/PlatformTypes.h"
#include "platform/ads/AdvertSdk.h"

namespace platform {
namespace {

using engine::Log;
using engine::Runtime;
using Heard = std::vector<std::string>;

// Calls the simulated SDK and compares the order in which its notifications arrive. The fixture
// resets the shared AdvertSdk, attaches it to its own runtime and subscribes a recorder to the
// notifications. A test makes calls, advances the loop with frames() and compares the names
// returned by take(), which also empties the record. The same instance is then reached through a
// settings file, the type registry and the scenario commands. One step is a sixtieth of a second,
// so 30 steps make half a second.
constexpr float kStep = 1.0f / 60;

/// Runs a scenario command handler as the driver does: "" when it ran, else its reason.
std::string run(decltype(PlatformCommand::handler) handler, engine::Runtime& rt,
                std::vector<engine::Value> args) {
  return handler(rt, args).error;
}

class AdvertSdkTest : public testing::Test {
 protected:
  AdvertSdkTest() {
    // The SDK is one shared instance, so state from an earlier test is cleared before it is
    // attached to this fixture's runtime.
    ads.reset();
    ads.attach(rt);
    // Captures the log so that tests can search it; the destructor undoes this together with the
    // quiet mode.
    Log::get().startCapture();
    Log::get().setQuiet(true);
    listen(ads.rewardGranted, "rewardGranted");
    listen(ads.bannerLoaded, "bannerLoaded");
    listen(ads.bannerLoadFailed, "bannerLoadFailed");
    listen(ads.bannerClicked, "bannerClicked");
    listen(ads.bannerScreenPresented, "bannerScreenPresented");
    listen(ads.bannerScreenDismissed, "bannerScreenDismissed");
    listen(ads.bannerLeftApplication, "bannerLeftApplication");
    listen(ads.interstitialReady, "interstitialReady");
    listen(ads.interstitialLoadFailed, "interstitialLoadFailed");
    listen(ads.interstitialShowSucceeded, "interstitialShowSucceeded");
    listen(ads.interstitialShowFailed, "interstitialShowFailed");
    listen(ads.interstitialClicked, "interstitialClicked");
    listen(ads.interstitialOpened, "interstitialOpened");
    listen(ads.interstitialClosed, "interstitialClosed");
    listen(ads.rewardedOpened, "rewardedOpened");
    listen(ads.rewardedClosed, "rewardedClosed");
    listen(ads.rewardedStarted, "rewardedStarted");
    listen(ads.rewardedEnded, "rewardedEnded");
    listen(ads.rewardedShowFailed, "rewardedShowFailed");
    // The flag is recorded as a word, so a change to unavailable can be told from a change to
    // available.
    ads.rewardedAvailabilityChanged.subscribe(
        [this](bool available) { heard.push_back(available ? "available" : "unavailable"); });
  }
  ~AdvertSdkTest() override {
    // The destructor body runs before the members are destroyed, so the SDK is reset while the
    // runtime it was attached to still exists.
    ads.reset();
    Log::get().setQuiet(false);
    Log::get().stopCapture();
  }

  template <class... Args>
  void listen(Notification<Args...>& n, const std::string& name) {
    // The arguments are ignored and just the name is kept, so one template fits notifications of
    // any signature. The name is captured by value because the parameter is gone once listen
    // returns.
    n.subscribe([this, name](const Args&...) { heard.push_back(name); });
  }
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) rt.runFrame(kStep);
  }
  /// What was heard since the last call.
  Heard take() { return std::exchange(heard, {}); }

  Runtime rt;
  // A reference to the shared instance and not a copy, so settings and counters changed through it
  // last until reset().
  AdvertSdk& ads = AdvertSdk::agent();
  Heard heard;
};

// ---------------------------------------------------------------- delivery timing

struct DeliveryCase {
  const char* name;
  // The single SDK call under test; whatever it announces must be missing when it returns and
  // present after one frame.
  std::function<void(AdvertSdk&)> call;
  Heard expected;
};

class AdvertDelivery : public AdvertSdkTest, public testing::WithParamInterface<DeliveryCase> {};

TEST_P(AdvertDelivery, NeverInsideTheCallAlwaysInTheNextFrame) {
  GetParam().call(ads);
  EXPECT_TRUE(heard.empty()) << "delivered inside the call";
  frames();
  EXPECT_EQ(take(), GetParam().expected);
}

// The cases start from a freshly reset SDK. The rewarded show succeeds without any load, whereas
// showing an interstitial that was not loaded reports a failure.
INSTANTIATE_TEST_SUITE_P(
    Calls, AdvertDelivery,
    testing::Values(
        DeliveryCase{"Init", [](AdvertSdk& a) { a.init("key"); }, {"available"}},
        DeliveryCase{
            "InterstitialLoad", [](AdvertSdk& a) { a.loadInterstitial(); }, {"interstitialReady"}},
        DeliveryCase{"InterstitialShowNotReady",
                     [](AdvertSdk& a) { a.showInterstitial(); },
                     {"interstitialShowFailed"}},
        DeliveryCase{"RewardedShow",
                     [](AdvertSdk& a) { a.showRewardedVideo(); },
                     {"rewardedOpened", "rewardedStarted"}},
        DeliveryCase{"BannerLoad",
                     [](AdvertSdk& a) { a.loadBanner(kStandardBanner, BannerPosition::Top); },
                     {"bannerLoaded"}},
        DeliveryCase{"AvailabilityChange",
                     [](AdvertSdk& a) { a.setRewardedAvailable(false); },
                     {"unavailable"}}),
    [](const auto& info) { return std::string(info.param.name); });

/// Runs a function in its first frame tick and notes the end of each late frame tick.
class Caller : public engine::Behaviour {
 public:
  // Emptied before it is called, so the function runs in the first tick only, even though onFrame
  // comes round each frame.
  std::function<void()> onFirstTick;
  std::function<void()> onLate;

 protected:
  void onFrame() override {
    if (onFirstTick) std::exchange(onFirstTick, {})();
  }
  // Called without a check, so a test must set onLate before the first frame; calling an empty
  // std::function throws.
  void onLateFrame() override { onLate(); }
};

TEST_F(AdvertSdkTest, CallsFromAFrameTickAreAnsweredLaterInTheLoop) {
  auto& caller = rt.createObject("Caller").addComponent<Caller>();
  Heard atLateTick;
  // Overwrites the copy in each late tick, so after one frame it shows what had been heard by that
  // point of the loop.
  caller.onLate = [&] { atLateTick = heard; };
  caller.onFirstTick = [&] {
    ads.showRewardedVideo();
    ads.loadInterstitial();
    EXPECT_TRUE(heard.empty());
  };
  // One frame separates two delays: the rewarded notifications arrive after the late tick of this
  // frame, while the interstitial load needs the next one.
  frames();
  EXPECT_TRUE(atLateTick.empty()) << "delivered before the late frame tick";
  EXPECT_EQ(take(), (Heard{"rewardedOpened", "rewardedStarted"}));
  EXPECT_FALSE(ads.interstitialLoaded()) << "a load completes in the next frame, not this one";
  frames();
  EXPECT_EQ(take(), Heard{"interstitialReady"});
  EXPECT_TRUE(ads.interstitialLoaded());
}

TEST_F(AdvertSdkTest, DetachedNotificationsWaitForTheNextAttachment) {
  // Notifications raised while detached are kept, not dropped: three frames deliver nothing, and
  // the first frame after attaching delivers both in order.
  ads.detach();
  ads.showRewardedVideo();
  frames(3);
  EXPECT_TRUE(heard.empty());
  ads.attach(rt);
  frames();
  EXPECT_EQ(take(), (Heard{"rewardedOpened", "rewardedStarted"}));
}

// ---------------------------------------------------------------- interstitials

TEST_F(AdvertSdkTest, InterstitialIsReadyOnlyBetweenALoadAndItsShow) {
  // Readiness is checked after each step. A load turns it on a frame later, and a show uses it up
  // at once, before any frame runs.
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.loadInterstitial();
  EXPECT_FALSE(ads.isInterstitialReady());
  frames();
  EXPECT_TRUE(ads.isInterstitialReady());

  ads.showInterstitial();
  EXPECT_EQ(ads.onScreen().kind, AdvertKind::Interstitial);
  EXPECT_FALSE(ads.isInterstitialReady());
  frames(10);
  EXPECT_FALSE(ads.isInterstitialReady()) << "nothing loads until the game asks";
  EXPECT_EQ(ads.onScreen().kind, AdvertKind::Interstitial) << "it stays until closed";

  // The first close reports that it ended an advert. The second finds none and returns false, and
  // the list below must hold a single interstitialClosed.
  EXPECT_TRUE(ads.closeInterstitial());
  EXPECT_FALSE(ads.closeInterstitial());
  frames();
  EXPECT_EQ(ads.onScreen().kind, AdvertKind::None);
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_EQ(take(), (Heard{"interstitialReady", "interstitialOpened", "interstitialShowSucceeded",
                           "interstitialClosed"}));

  // Closing does not bring a new advert, so a second load is needed: two loads in total, but still
  // one show.
  ads.loadInterstitial();
  frames();
  EXPECT_TRUE(ads.isInterstitialReady());
  EXPECT_EQ(ads.interstitialLoads(), 2);
  EXPECT_EQ(ads.interstitialsShown(), 1);
}

TEST_F(AdvertSdkTest, WithoutFillLoadsFailAndALoadedInterstitialIsDropped) {
  ads.loadInterstitial();
  frames();
  // Takes effect without a frame: the advert that was already loaded stops being ready straight
  // away.
  ads.setInterstitialFill(false);
  EXPECT_FALSE(ads.isInterstitialReady()) << "not-ready is the answer from now on";
  ads.loadInterstitial();
  frames();
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.showInterstitial();
  frames();
  // The first entry belongs to the load made before the fill was turned off; the later load and
  // show each report their own failure.
  EXPECT_EQ(take(),
            (Heard{"interstitialReady", "interstitialLoadFailed", "interstitialShowFailed"}));
  EXPECT_EQ(ads.interstitialsShown(), 0);
  EXPECT_EQ(ads.onScreen().kind, AdvertKind::None);
}

TEST_F(AdvertSdkTest, InterstitialRequestsCountEveryRequestReadyOrNot) {
  // As the game asks: a readiness query, then a show when ready or a load when not.
  auto request = [&] {
    if (ads.isInterstitialReady())
      ads.showInterstitial();
    else
      ads.loadInterstitial();
  };
  // Traced: the first request asks and loads, the second asks and shows, the third asks and loads
  // again, and the bare show makes four. The show that follows a positive answer is not counted
  // again, or the total would be five.
  request();
  frames();
  request();
  request();
  ads.showInterstitial();  // a show without asking first is a request too
  EXPECT_EQ(ads.interstitialRequests(), 4);
  EXPECT_EQ(ads.interstitialsShown(), 1);
  EXPECT_EQ(ads.interstitialLoads(), 2);
}

// ---------------------------------------------------------------- rewarded videos

struct RewardedCase {
  // The shown count differs from the request count just in the unavailable case, where the request
  // is counted but no video opens.
  const char* name;
  bool available;
  /// What ends the video; null when nothing does.
  std::function<bool(AdvertSdk&)> finish;
  Heard expected;
  int shown;
};

class AdvertRewarded : public AdvertSdkTest, public testing::WithParamInterface<RewardedCase> {};

TEST_P(AdvertRewarded, ShowsAndEndsAsTheSdkReportsIt) {
  ads.setRewardedAvailable(GetParam().available);
  // Flushes and discards any availability notification, so the expected lists start with the show
  // itself.
  frames();
  take();
  ads.showRewardedVideo();
  frames();
  if (GetParam().finish) {
    EXPECT_TRUE(GetParam().finish(ads));
  }
  frames();
  EXPECT_EQ(take(), GetParam().expected);
  EXPECT_EQ(ads.rewardedRequests(), 1);
  EXPECT_EQ(ads.rewardedShown(), GetParam().shown);
  EXPECT_EQ(ads.onScreen().kind, AdvertKind::None);
  EXPECT_FALSE(ads.completeRewarded()) << "nothing left on screen to complete";
}

// The reward is granted after the video ends and before it closes. Closing early reports neither
// the end nor a reward.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertRewarded,
    testing::Values(RewardedCase{"Completed",
                                 true,
                                 [](AdvertSdk& a) { return a.completeRewarded(); },
                                 {"rewardedOpened", "rewardedStarted", "rewardedEnded",
                                  "rewardGranted", "rewardedClosed"},
                                 1},
                    RewardedCase{"ClosedEarly",
                                 true,
                                 [](AdvertSdk& a) { return a.closeRewarded(); },
                                 {"rewardedOpened", "rewardedStarted", "rewardedClosed"},
                                 1},
                    RewardedCase{"Unavailable", false, nullptr, {"rewardedShowFailed"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertSdkTest, ShowingAnotherAdvertClosesTheOneOnScreen) {
  ads.loadInterstitial();
  frames();
  ads.showInterstitial();
  ads.showRewardedVideo();
  frames();
  // The rewarded show closes the interstitial first, so interstitialClosed comes before
  // rewardedOpened. All but the first entry are delivered in one frame, in the order they were
  // raised.
  EXPECT_EQ(take(), (Heard{"interstitialReady", "interstitialOpened", "interstitialShowSucceeded",
                           "interstitialClosed", "rewardedOpened", "rewardedStarted"}));
  EXPECT_EQ(ads.onScreen().kind, AdvertKind::RewardedVideo);
}

TEST_F(AdvertSdkTest, RewardedVideoCompletesByItselfAfterTheConfiguredTime) {
  // Half a second is 30 steps. After 20 steps about 0.167 seconds remain; 11 more reach 31, one
  // step past the end to allow for rounding.
  ads.setRewardedAutoComplete(0.5f);
  ads.showRewardedVideo();
  frames(20);
  ASSERT_EQ(ads.onScreen().kind, AdvertKind::RewardedVideo);
  // Checked with ASSERT because the next line dereferences the optional.
  ASSERT_TRUE(ads.onScreen().rewardIn.has_value());
  EXPECT_NEAR(*ads.onScreen().rewardIn, 0.5f - 20 * kStep, 1e-4);
  EXPECT_NEAR(ads.onScreen().seconds, 20 * kStep, 1e-4);
  rt.setTimeScale(0);  // real time: a paused game does not stop the advert
  frames(11);
  EXPECT_EQ(ads.onScreen().kind, AdvertKind::None);
  EXPECT_EQ(take(), (Heard{"rewardedOpened", "rewardedStarted", "rewardedEnded", "rewardGranted",
                           "rewardedClosed"}));
}

// ---------------------------------------------------------------- banner

TEST_F(AdvertSdkTest, BannerIsDisplayedOnlyOnceLoaded) {
  // Before a load, display and click have no effect: nothing is counted and the click returns
  // false.
  ads.displayBanner();
  EXPECT_EQ(ads.bannersShown(), 0);
  EXPECT_FALSE(ads.onScreen().banner);
  EXPECT_FALSE(ads.clickBanner());

  ads.loadBanner(kStandardBanner, BannerPosition::Top);
  frames();
  ads.displayBanner();
  // Displaying a banner that is already up does not count as another showing, so the total stays
  // at one.
  ads.displayBanner();
  EXPECT_EQ(ads.bannerLoads(), 1);
  EXPECT_EQ(ads.bannersShown(), 1);
  EXPECT_TRUE(ads.onScreen().banner);
  EXPECT_EQ(ads.onScreen().bannerPosition, BannerPosition::Top);
  EXPECT_TRUE(ads.clickBanner());
  frames();
  EXPECT_EQ(take(), (Heard{"bannerLoaded", "bannerClicked", "bannerLeftApplication"}));
}

// ---------------------------------------------------------------- settings file

struct SettingsCase {
  const char* name;
  /// File text; null: no file.
  const char* text;
  bool applied;
  // Empty braces stand for the default settings, which is what a refused or absent file must give.
  AdsConfiguration expected;
  /// A log line that must appear; null: the file is not refused.
  const char* logged;
};

class AdvertSettings : public AdvertSdkTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(AdvertSettings, FileIsAppliedOrRefusedForTheDefaults) {
  // The case name is part of the file name, so the cases do not overwrite each other's file.
  const auto file =
      std::filesystem::path(testing::TempDir()) / (std::string("ads-") + GetParam().name + ".json");
  // Clears a leftover from an interrupted run; otherwise the Missing case could find a file.
  std::filesystem::remove(file);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  if (GetParam().text) std::ofstream(file) << GetParam().text;
  // Starts from settings that differ from the expected ones, so a refused file must actually
  // restore the defaults; leaving the old values in place would fail.
  ads.configure({false, false, 3.0f});
  EXPECT_EQ(ads.loadConfiguration(file), GetParam().applied);
  const AdsConfiguration got = ads.configuration();
  EXPECT_EQ(got.interstitialFill, GetParam().expected.interstitialFill);
  EXPECT_EQ(got.rewardedAvailable, GetParam().expected.rewardedAvailable);
  EXPECT_EQ(got.rewardedAutoCompleteSeconds, GetParam().expected.rewardedAutoCompleteSeconds);
  if (GetParam().logged) {
    EXPECT_TRUE(Log::get().contains(GetParam().logged)) << GetParam().logged;
  } else {
    EXPECT_FALSE(Log::get().contains("refused"));
  }
  std::filesystem::remove(file);
}

// A single bad entry refuses the whole file. UnknownKey holds a valid value under a misspelt name,
// and NotJson stops in the middle of a word.
INSTANTIATE_TEST_SUITE_P(
    Files, AdvertSettings,
    testing::Values(SettingsCase{"Missing", nullptr, false, {}, "using defaults"},
                    SettingsCase{"Valid",
                                 R"({"interstitialFill": false, "rewardedAvailable": true,
                         "rewardedAutoCompleteSeconds": 2.5})",
                                 true,
                                 {false, true, 2.5f},
                                 nullptr},
                    SettingsCase{
                        "NotJson", "{\"interstitialFill\": tru", false, {}, "malformed JSON"},
                    SettingsCase{"WrongType",
                                 R"({"interstitialFill": "yes"})",
                                 false,
                                 {},
                                 "interstitialFill: expected true or false, got string \"yes\""},
                    SettingsCase{"UnknownKey",
                                 R"({"interstitialFil": true})",
                                 false,
                                 {},
                                 "interstitialFil: unknown setting"},
                    SettingsCase{"NegativeTime",
                                 R"({"rewardedAutoCompleteSeconds": -1})",
                                 false,
                                 {},
                                 "rewardedAutoCompleteSeconds: expected null or seconds"},
                    SettingsCase{"NotAnObject", "[true]", false, {}, "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- read-back and privacy

TEST_F(AdvertSdkTest, CountersReadBackThroughTheRegistryAndTheAppKeyIsNeverLogged) {
  // The registry lookup below finds the type only after this registration.
  registerPlatformTypes();
  const std::string key = "app-key-5f3a9c1e";
  ads.onApplicationPause(true);
  ads.init(key);
  ads.loadInterstitial();
  ads.showRewardedVideo();
  frames();

  const engine::TypeInfo* info = engine::TypeRegistry::get().find("Ads");
  ASSERT_NE(info, nullptr);
  void* self = info->instance();
  // The registry must hand out the live shared instance, since a separate object would read back
  // untouched counters.
  ASSERT_EQ(self, &ads);
  // EXPECT does not leave the lambda, so a missing field is reported and an empty value is
  // returned instead of dereferencing null. ASSERT cannot be used here because it returns without
  // a value.
  auto read = [&](const char* field) {
    const engine::FieldInfo* f = info->field(field);
    EXPECT_NE(f, nullptr) << field;
    return f ? f->get(self) : engine::Value();
  };
  EXPECT_EQ(read("initialisedWith").asString(), key);
  EXPECT_TRUE(read("paused").asBool());
  EXPECT_EQ(read("interstitialLoads").asInt(), 1);
  EXPECT_EQ(read("rewardedShown").asInt(), 1);
  for (const char* field : {"interstitialRequests", "interstitialsShown", "rewardedRequests",
                            "bannerLoads", "bannersShown"})
    EXPECT_TRUE(read(field).kind() == engine::Value::Kind::Int) << field;
  // Scripts may read the counters but not write them, so set must report an error.
  EXPECT_FALSE(info->field("interstitialsShown")->set(self, engine::Value(5)).ok());

  // Shows that initialising did log something while captured; without it, the missing key below
  // would prove nothing.
  ASSERT_TRUE(Log::get().contains("Ads: initialised"));
  EXPECT_FALSE(Log::get().contains(key));
}

// ---------------------------------------------------------------- scenario commands

TEST_F(AdvertSdkTest, ScenarioCommandsDriveTheSimulation) {
  EXPECT_EQ(run(&adsCommand, rt, {"interstitial", "not-ready"}), "");
  EXPECT_FALSE(ads.configuration().interstitialFill);
  EXPECT_EQ(run(&adsCommand, rt, {"interstitial", "ready"}), "");
  EXPECT_TRUE(ads.configuration().interstitialFill);
  // No frame has run since the command, unlike after loadInterstitial, where readiness takes a
  // frame. The interstitialReady notification still arrives later with the others.
  EXPECT_TRUE(ads.isInterstitialReady()) << "the very next readiness query answers yes";
  EXPECT_EQ(run(&adsCommand, rt, {"rewarded", "unavailable"}), "");
  EXPECT_FALSE(ads.configuration().rewardedAvailable);
  EXPECT_EQ(run(&adsCommand, rt, {"rewarded", "available"}), "");

  EXPECT_NE(run(&adsCommand, rt, {"close"}), "") << "nothing on screen to close";
  ads.showRewardedVideo();
  EXPECT_EQ(run(&adsCommand, rt, {"reward"}), "");
  // The first reward finishes the video on screen. The second has no video to finish and adds one
  // more rewardGranted at the end of the list below, without opening or closing anything.
  EXPECT_EQ(run(&adsCommand, rt, {"reward"}), "") << "a repeated report with nothing on screen";
  frames();
  EXPECT_EQ(take(), (Heard{"interstitialReady", "unavailable", "available", "rewardedOpened",
                           "rewardedStarted", "rewardedEnded", "rewardGranted", "rewardedClosed",
                           "rewardGranted"}));

  // Covers no arguments, a missing state, an unknown state, a state that belongs to the other
  // advert kind, and an extra argument to a command that takes none. Each must return a reason.
  for (const auto& bad : std::vector<std::vector<engine::Value>>{
           {}, {"interstitial"}, {"interstitial", "maybe"}, {"rewarded", "ready"}, {"reward", "x"}})
    EXPECT_NE(run(&adsCommand, rt, bad), "") << (bad.empty() ? "(none)" : bad[0].describe());
}

}  // namespace
}  // namespace platform
