/*
 * Keeps the state of a simulated advert SDK and reports events through one queue. A show or close
 * changes the state at once, while its notifications and the suspending or resuming of the game
 * are posted and run later, in that order. Loads differ: their result is decided inside the
 * delayed callback. A single field holds the full-screen advert, so showing, closing and the timed
 * reward all work on the same value.
 */
#include "platform/ads/AdvertSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "platform/simulation/SettingsFile.h"

namespace platform {

namespace {
constexpr const char* kService = "Ads";
}  // namespace

AdvertSdk& AdvertSdk::agent() {
  static AdvertSdk theAgent;
  return theAgent;
}

AdvertSdk::AdvertSdk() {
  // The lambda keeps this object's address, which holds because the agent is a function-local
  // static that cannot be copied.
  queue_.onTick = [this](float unscaledDelta) { tick(unscaledDelta); };
}

// ---------------------------------------------------------------- settings

bool AdvertSdk::loadConfiguration(const std::filesystem::path& file) {
  auto opened = openSettingsFile(file, kService);
  if (!opened) {
    // Applies the defaults instead of leaving the settings alone, so values from an earlier load
    // do not linger.
    configure({});
    return false;
  }
  engine::ContentFile& f = *opened;
  checkSettingsKeys(f, {"interstitialFill", "rewardedAvailable", "rewardedAutoCompleteSeconds"});
  // Values are gathered here and applied only if the whole file passes, so one bad entry cannot
  // leave half the settings in force.
  AdsConfiguration read;
  if (f.ok()) {
    // Any boolean key other than interstitialFill is stored as rewardedAvailable, so this loop
    // relies on the key check above to keep unknown names out.
    for (const auto& [key, value] : f.json().items()) {
      if (key == "rewardedAutoCompleteSeconds") {
        if (value.is_null()) continue;
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
          f.error(key, "expected null or seconds (0 or more), got " + engine::describeJson(value));
        else
          read.rewardedAutoCompleteSeconds = value.get<float>();
      } else if (value.is_boolean()) {
        (key == "interstitialFill" ? read.interstitialFill : read.rewardedAvailable) =
            value.get<bool>();
      } else {
        f.error(key, "expected true or false, got " + engine::describeJson(value));
      }
    }
  }
  if (!f.ok()) {
    configure({});
    return refuseSettingsFile(f, kService);
  }
  configure(read);
  return true;
}

void AdvertSdk::configure(const AdsConfiguration& configuration) {
  // Going through the setters keeps their effects: fill off drops a loaded interstitial, and a
  // change of rewarded availability is reported.
  setInterstitialFill(configuration.interstitialFill);
  setRewardedAvailable(configuration.rewardedAvailable);
  setRewardedAutoComplete(configuration.rewardedAutoCompleteSeconds);
}

AdsConfiguration AdvertSdk::configuration() const {
  return configuration_;
}

void AdvertSdk::setInterstitialFill(bool fill) {
  configuration_.interstitialFill = fill;
  // Turning fill on loads nothing by itself; a load must still be requested.
  if (!fill) interstitialLoaded_ = false;
}

void AdvertSdk::setInterstitialReady() {
  setInterstitialFill(true);
  // One that is already loaded has had its ready notification emitted or queued, so it is not
  // reported again.
  if (interstitialLoaded_) return;
  interstitialLoaded_ = true;
  queue_.post([this] { interstitialReady.emit(); });
}

void AdvertSdk::setRewardedAvailable(bool available) {
  if (configuration_.rewardedAvailable == available) return;
  configuration_.rewardedAvailable = available;
  queue_.post([this, available] { rewardedAvailabilityChanged.emit(available); });
}

void AdvertSdk::setRewardedAutoComplete(std::optional<float> seconds) {
  // Written as a negated comparison so that NaN, for which >= is false, is refused along with
  // negative times.
  if (seconds && !(*seconds >= 0)) {
    engine::log("Ads: rewarded auto-complete time must be 0 s or more; the video waits instead");
    seconds.reset();
  }
  configuration_.rewardedAutoCompleteSeconds = seconds;
}

// ---------------------------------------------------------------- calls from the game

void AdvertSdk::init(const std::string& appKey) {
  initialisedWith_ = appKey;
  engine::log(appKey.empty() ? "Ads: initialised without an application key" : "Ads: initialised");
  // Availability is read at delivery, so a change made after this call is already included;
  // setRewardedAvailable captures its value instead.
  queue_.post([this] { rewardedAvailabilityChanged.emit(configuration_.rewardedAvailable); });
}

void AdvertSdk::onApplicationPause(bool paused) {
  paused_ = paused;
}

void AdvertSdk::loadBanner(BannerSize size, BannerPosition position) {
  // Counted before the size check, so a refused load counts too.
  ++bannerLoads_;
  if (size.width <= 0 || size.height <= 0) {
    queue_.post([this] {
      bannerLoadFailed.emit(AdError{AdError::Code::NoFill, "banner size must be positive"});
    });
    return;
  }
  // The banner becomes loaded only inside the callback, so displayBanner called right after a
  // first load finds nothing. A later load moves a banner already displayed, since onScreen
  // reports the stored position.
  queue_.postAfterFrames([this, position] {
    bannerLoaded_ = true;
    bannerPosition_ = position;
    bannerLoaded.emit();
  });
}

void AdvertSdk::displayBanner() {
  if (!bannerLoaded_) {
    engine::log("Ads: no banner loaded to display");
    return;
  }
  // The flag is cleared only by reset, so repeated calls leave bannersShown_ at 1.
  if (bannerDisplayed_) return;
  bannerDisplayed_ = true;
  ++bannersShown_;
}

void AdvertSdk::loadInterstitial() {
  readinessAsked_ = false;  // a query answered by a load was the whole request
  ++interstitialLoads_;
  queue_.postAfterFrames([this] {
    // Fill is read when the load completes, not when it is requested, so turning it off in between
    // makes this load fail.
    if (configuration_.interstitialFill) {
      interstitialLoaded_ = true;
      interstitialReady.emit();
    } else {
      interstitialLoadFailed.emit(AdError{AdError::Code::NoFill, "no fill"});
    }
  });
}

bool AdvertSdk::isInterstitialReady() {
  ++interstitialRequests_;
  readinessAsked_ = true;
  return interstitialLoaded_;
}

void AdvertSdk::showInterstitial() {
  // A query followed by a show counts 1 request, because the query has set the flag. A second show
  // without a new query counts again, making 2, and so does a show after a query and a load, since
  // the load clears the flag.
  if (!readinessAsked_) ++interstitialRequests_;
  readinessAsked_ = false;
  if (!interstitialLoaded_) {
    engine::log("Ads: interstitial not ready");
    queue_.post([this] {
      interstitialShowFailed.emit(AdError{AdError::Code::NotReady, "no interstitial loaded"});
    });
    return;
  }
  // Must run before showing_ is set, because it clears that field. It also queues the old advert's
  // closed notification and resume ahead of the new advert's opened notification and suspend.
  closeFullScreen();
  interstitialLoaded_ = false;
  ++interstitialsShown_;
  showing_ = AdvertKind::Interstitial;
  showingSeconds_ = 0;
  engine::log("Ads: interstitial shown");
  queue_.post([this] {
    interstitialOpened.emit();
    interstitialShowSucceeded.emit();
  });
  suspendGame(true);
}

void AdvertSdk::showRewardedVideo() {
  ++rewardedRequests_;
  // Showing does not use up availability, unlike a loaded interstitial, so another video can
  // follow without a load.
  if (!configuration_.rewardedAvailable) {
    engine::log("Ads: rewarded video not available");
    queue_.post([this] {
      rewardedShowFailed.emit(AdError{AdError::Code::Unavailable, "no rewarded video available"});
    });
    return;
  }
  closeFullScreen();
  ++rewardedShown_;
  showing_ = AdvertKind::RewardedVideo;
  showingSeconds_ = 0;
  engine::log("Ads: rewarded video shown");
  queue_.post([this] {
    rewardedOpened.emit();
    rewardedStarted.emit();
  });
  suspendGame(true);
}

// ---------------------------------------------------------------- on screen

OnScreenAdvert AdvertSdk::onScreen() const {
  OnScreenAdvert now;
  now.kind = showing_;
  // showingSeconds_ keeps its last value after a close, so 0 is reported when nothing is showing.
  now.seconds = showing_ == AdvertKind::None ? 0 : showingSeconds_;
  // With 5 s set and 2 s shown, rewardIn is 3. The lower bound of 0 matters when the time is
  // shortened to less than has already passed.
  if (showing_ == AdvertKind::RewardedVideo && configuration_.rewardedAutoCompleteSeconds)
    now.rewardIn = std::max(0.0f, *configuration_.rewardedAutoCompleteSeconds - showingSeconds_);
  now.banner = bannerDisplayed_;
  now.bannerPosition = bannerPosition_;
  return now;
}

bool AdvertSdk::closeInterstitial() {
  if (showing_ != AdvertKind::Interstitial) return false;
  closeFullScreen();
  return true;
}

bool AdvertSdk::completeRewarded() {
  if (showing_ != AdvertKind::RewardedVideo) return false;
  // Cleared at once, so a second call before delivery returns false and the reward is not posted
  // twice.
  showing_ = AdvertKind::None;
  engine::log("Ads: reward granted");
  // One posted step emits all three, which fixes their order: the closed notification comes after
  // the reward.
  queue_.post([this] {
    rewardedEnded.emit();
    rewardGranted.emit(Placement{});
    rewardedClosed.emit();
  });
  suspendGame(false);
  return true;
}

bool AdvertSdk::closeRewarded() {
  if (showing_ != AdvertKind::RewardedVideo) return false;
  closeFullScreen();
  return true;
}

void AdvertSdk::grantReward() {
  engine::log("Ads: reward granted");
  // Leaves showing_ alone and posts no resume, so an advert on screen is not affected.
  queue_.post([this] { rewardGranted.emit(Placement{}); });
}

bool AdvertSdk::clickBanner() {
  if (!bannerDisplayed_) return false;
  queue_.post([this] {
    bannerClicked.emit();
    bannerLeftApplication.emit();
  });
  return true;
}

void AdvertSdk::closeFullScreen() {
  // With nothing on screen all three tests below fail and nothing is posted, so the show methods
  // can call this without checking first.
  const AdvertKind closing = showing_;
  showing_ = AdvertKind::None;
  if (closing == AdvertKind::Interstitial) queue_.post([this] { interstitialClosed.emit(); });
  if (closing == AdvertKind::RewardedVideo) queue_.post([this] { rewardedClosed.emit(); });
  if (closing != AdvertKind::None) suspendGame(false);
}

void AdvertSdk::suspendGame(bool suspended) {
  // After the notifications queued so far, as an application is paused once the advert's own
  // screen has come up and resumed once it has gone.
  queue_.post([this, suspended] {
    // The runtime is looked up at delivery rather than captured, so a detach or new attachment in
    // between is respected.
    if (engine::Runtime* runtime = queue_.runtime()) runtime->suspend(suspended);
  });
}

void AdvertSdk::tick(float unscaledDelta) {
  if (showing_ == AdvertKind::None) return;
  showingSeconds_ += unscaledDelta;
  const auto& autoComplete = configuration_.rewardedAutoCompleteSeconds;
  // With 2 s set and ticks of 0.5 s, the reward comes on the fourth tick; with 0 s it comes on the
  // first. Without a set time the video waits to be completed or closed.
  if (showing_ == AdvertKind::RewardedVideo && autoComplete && showingSeconds_ >= *autoComplete)
    completeRewarded();
}

// ---------------------------------------------------------------- tests and registration

void AdvertSdk::reset() {
  queue_.detach();
  // Queued callbacks are dropped undelivered, so a load requested before the reset cannot mark an
  // interstitial as loaded afterwards.
  queue_.clear();
  clearAllListeners();
  // Assigned directly, not through configure, whose setters could post an availability change into
  // the queue just cleared.
  configuration_ = {};
  interstitialLoaded_ = readinessAsked_ = bannerLoaded_ = bannerDisplayed_ = false;
  bannerPosition_ = BannerPosition::Bottom;
  showing_ = AdvertKind::None;
  showingSeconds_ = 0;
  interstitialRequests_ = interstitialsShown_ = interstitialLoads_ = 0;
  rewardedRequests_ = rewardedShown_ = bannerLoads_ = bannersShown_ = 0;
  paused_ = false;
  initialisedWith_.clear();
}

void AdvertSdk::clearAllListeners() {
  // The notifications have different template types, so a fold over the arguments clears them
  // instead of a loop. A new notification must be added to this list, or its listeners survive a
  // reset.
  auto clear = [](auto&... notifications) { (notifications.clear(), ...); };
  clear(rewardGranted, bannerLoaded, bannerLoadFailed, bannerClicked, bannerScreenPresented,
        bannerScreenDismissed, bannerLeftApplication, interstitialReady, interstitialLoadFailed,
        interstitialShowSucceeded, interstitialShowFailed, interstitialClicked, interstitialOpened,
        interstitialClosed, rewardedOpened, rewardedClosed, rewardedStarted, rewardedEnded,
        rewardedShowFailed, rewardedAvailabilityChanged);
}

void AdvertSdk::registerType(engine::TypeBuilder<AdvertSdk>& t) {
  // Everything registered below is read-only: scripts read the counters here and drive the SDK
  // through adsCommand.
  t.processWide(&AdvertSdk::agent);
  t.readOnly("interstitialRequests", &AdvertSdk::interstitialRequests);
  t.readOnly("interstitialsShown", &AdvertSdk::interstitialsShown);
  t.readOnly("interstitialLoads", &AdvertSdk::interstitialLoads);
  t.readOnly("rewardedRequests", &AdvertSdk::rewardedRequests);
  t.readOnly("rewardedShown", &AdvertSdk::rewardedShown);
  t.readOnly("bannerLoads", &AdvertSdk::bannerLoads);
  t.readOnly("bannersShown", &AdvertSdk::bannersShown);
  t.readOnly("paused", &AdvertSdk::paused);
  t.readOnly("initialisedWith", &AdvertSdk::initialisedWith);
}

}  // namespace platform
