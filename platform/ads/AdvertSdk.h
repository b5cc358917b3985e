#pragma once
// The simulated advert-mediation SDK: the one agent object that the game's ads service calls to
// show interstitials, rewarded videos and a banner, and whose notifications it subscribes to.
// The window front end draws what `onScreen` reports and closes it through `closeInterstitial`,
// `completeRewarded` and `closeRewarded`; scenario scripts drive it through `adsCommand`.
//
// Behaviour, as the game relies on it:
//  - Every notification is queued and delivered on the frame thread by the runtime the agent is
//    attached to (`attach`), never inside the call that caused it (see DeliveryQueue).
//  - A requested interstitial load completes in the next frame: ready when fill is on, load
//    failed when it is off. `isInterstitialReady` is true only for a loaded interstitial that has
//    not been shown. Showing it consumes it; nothing loads again until the game asks, so after a
//    shown interstitial the answer is "not ready" until a requested load has completed. Turning
//    fill off drops a loaded interstitial too, so the answer is "not ready" from then on.
//  - A rewarded video is kept loaded by the SDK itself; showing it while available puts it on
//    screen (opened, started) until `completeRewarded` (ended, reward granted, closed) or
//    `closeRewarded` (closed, no reward). Showing while unavailable reports show failed.
//  - One full-screen advert is on screen at a time: showing another first closes the one on
//    screen (its closed notification, no reward).
//  - A full-screen advert suspends the game while it is on screen (`engine::Runtime::suspend`:
//    the application-pause hooks run, time and input stand still) and resumes it once closed,
//    both at the delivery after the notifications of the show or the close.
//  - Calls work before `init`; the SDK does not insist on being initialised first.
//  - `interstitialRequests` counts the game's requests to show one, ready or not: a readiness
//    query counts, and the show that directly follows it is part of the same request; a show
//    without a query before it counts on its own.
//  - The application key is configuration: it is kept for read-back (`initialisedWith`) and never
//    written to the log.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "platform/ads/AdvertTypes.h"
#include "platform/ads/Notification.h"
#include "platform/simulation/DeliveryQueue.h"

namespace platform {

/// The simulated advert SDK's agent (process-wide).
class AdvertSdk {
 public:
  /// The one agent of the process.
  static AdvertSdk& agent();

  AdvertSdk(const AdvertSdk&) = delete;
  AdvertSdk& operator=(const AdvertSdk&) = delete;

  // --- delivery ---
  /// Delivers notifications from `runtime`'s frames (detach before that runtime is destroyed).
  void attach(engine::Runtime& runtime) { queue_.attach(runtime); }
  /// Stops delivering; queued notifications wait for the next attachment.
  void detach() { queue_.detach(); }

  // --- simulation settings ---
  /// Reads the settings from a JSON file; a missing file gives the defaults, a malformed one is
  /// refused with a log line and gives the defaults. Returns true when the file was applied.
  bool loadConfiguration(const std::filesystem::path& file);
  /// Applies settings (the setters below, all at once).
  void configure(const AdsConfiguration& configuration);
  /// The settings in force.
  AdsConfiguration configuration() const;
  /// Whether interstitial loads complete from now on; off also drops a loaded interstitial.
  void setInterstitialFill(bool fill);
  /// Fill on, and an interstitial loaded now (reported as ready), so the very next readiness
  /// query answers yes.
  void setInterstitialReady();
  /// Whether a rewarded video can be shown; a change is reported as availability changed.
  void setRewardedAvailable(bool available);
  /// Real seconds after which a shown rewarded video grants its reward by itself (empty: never).
  void setRewardedAutoComplete(std::optional<float> seconds);

  // --- calls from the game ---
  /// Initialises the SDK with the application key.
  void init(const std::string& appKey);
  /// Tells the SDK that the application was paused (true) or resumed (false).
  void onApplicationPause(bool paused);
  /// Loads a banner of `size` at a screen edge; it is loaded in the next frame.
  void loadBanner(BannerSize size, BannerPosition position);
  /// Displays the loaded banner (nothing when none is loaded yet).
  void displayBanner();
  /// Requests an interstitial load; it completes or fails in the next frame.
  void loadInterstitial();
  /// True when a loaded interstitial is waiting to be shown (counts as a request to show one).
  bool isInterstitialReady();
  /// Shows the loaded interstitial, or reports show failed when none is ready.
  void showInterstitial();
  /// Shows a rewarded video, or reports show failed when none is available.
  void showRewardedVideo();

  // --- the advert on screen (front end, scenarios) ---
  /// What is on screen now.
  OnScreenAdvert onScreen() const;
  /// True when a loaded interstitial waits to be shown (a query that counts nothing).
  bool interstitialLoaded() const { return interstitialLoaded_; }
  /// Closes the interstitial on screen (closed); false when none is showing.
  bool closeInterstitial();
  /// The rewarded video on screen plays to its end (ended, reward granted, closed); false when
  /// none is showing.
  bool completeRewarded();
  /// The rewarded video on screen is closed early (closed, no reward); false when none shows.
  bool closeRewarded();
  /// The SDK reports a reward with no video on screen (a late or repeated report).
  void grantReward();
  /// The player taps the banner (clicked, left application); false when no banner is displayed.
  bool clickBanner();

  // --- notifications ---
  /// A rewarded video granted its reward.
  Notification<Placement> rewardGranted;
  /// The banner loaded.
  Notification<> bannerLoaded;
  /// The banner failed to load.
  Notification<AdError> bannerLoadFailed;
  /// The banner was tapped.
  Notification<> bannerClicked;
  /// The banner opened a full screen of its own.
  Notification<> bannerScreenPresented;
  /// That full screen was dismissed.
  Notification<> bannerScreenDismissed;
  /// A tap on the banner left the application.
  Notification<> bannerLeftApplication;
  /// A requested interstitial loaded and is ready.
  Notification<> interstitialReady;
  /// A requested interstitial failed to load.
  Notification<AdError> interstitialLoadFailed;
  /// An interstitial was shown.
  Notification<> interstitialShowSucceeded;
  /// An interstitial could not be shown.
  Notification<AdError> interstitialShowFailed;
  /// The interstitial on screen was tapped.
  Notification<> interstitialClicked;
  /// An interstitial went on screen.
  Notification<> interstitialOpened;
  /// The interstitial on screen was closed.
  Notification<> interstitialClosed;
  /// A rewarded video went on screen.
  Notification<> rewardedOpened;
  /// The rewarded video on screen was closed.
  Notification<> rewardedClosed;
  /// A rewarded video started playing.
  Notification<> rewardedStarted;
  /// A rewarded video played to its end.
  Notification<> rewardedEnded;
  /// A rewarded video could not be shown.
  Notification<AdError> rewardedShowFailed;
  /// Whether a rewarded video can be shown changed (also reported once after init).
  Notification<bool> rewardedAvailabilityChanged;

  // --- counters (scenario read-back) ---
  /// Requests to show an interstitial, ready or not.
  int interstitialRequests() const { return interstitialRequests_; }
  /// Interstitials that went on screen.
  int interstitialsShown() const { return interstitialsShown_; }
  /// Interstitial loads requested.
  int interstitialLoads() const { return interstitialLoads_; }
  /// Requests to show a rewarded video.
  int rewardedRequests() const { return rewardedRequests_; }
  /// Rewarded videos that went on screen.
  int rewardedShown() const { return rewardedShown_; }
  /// Banner loads requested.
  int bannerLoads() const { return bannerLoads_; }
  /// Times a loaded banner was put on screen.
  int bannersShown() const { return bannersShown_; }
  /// The pause state the game reported last.
  bool paused() const { return paused_; }
  /// The application key of the last `init` ("" before); never logged.
  const std::string& initialisedWith() const { return initialisedWith_; }

  /// Back to the state of a fresh process: defaults, no listeners, nothing queued, detached.
  void reset();

  /// Registers the agent as the process-wide object `Ads` with its counters.
  static void registerType(engine::TypeBuilder<AdvertSdk>& t);

 private:
  AdvertSdk();
  void clearAllListeners();
  /// Takes the full-screen advert off screen with its closed notification.
  void closeFullScreen();
  /// Suspends or resumes the attached runtime at the next delivery.
  void suspendGame(bool suspended);
  void tick(float unscaledDelta);

  DeliveryQueue queue_;
  AdsConfiguration configuration_;

  bool interstitialLoaded_ = false;
  bool readinessAsked_ = false;
  bool bannerLoaded_ = false;
  bool bannerDisplayed_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  AdvertKind showing_ = AdvertKind::None;
  float showingSeconds_ = 0;

  int interstitialRequests_ = 0;
  int interstitialsShown_ = 0;
  int interstitialLoads_ = 0;
  int rewardedRequests_ = 0;
  int rewardedShown_ = 0;
  int bannerLoads_ = 0;
  int bannersShown_ = 0;
  bool paused_ = false;
  std::string initialisedWith_;
};

}  // namespace platform
