#pragma once
// Values that the simulated advert SDK passes to and from game code: banner size and edge, the
// error of a failed load or show, the placement of a granted reward, and what is on screen.

#include <optional>
#include <string>

namespace platform {

/// A banner's size in density-independent pixels.
struct BannerSize {
  int width = 0;
  int height = 0;
};

/// The SDK's standard banner size.
inline constexpr BannerSize kStandardBanner{320, 50};

/// The screen edge a banner is loaded at.
enum class BannerPosition { Top, Bottom };

/// Why a load or show failed.
struct AdError {
  /// The reasons the stand-in reports.
  enum class Code { NoFill, NotReady, Unavailable };
  Code code = Code::NoFill;
  std::string message;
};

/// The placement a rewarded video was shown for, with its reward.
struct Placement {
  std::string name = "default";
  std::string rewardName = "reward";
  int rewardAmount = 1;
};

/// The kind of full-screen advert on screen.
enum class AdvertKind { None, Interstitial, RewardedVideo };

/// What the SDK shows right now (the window front end draws it).
struct OnScreenAdvert {
  /// The full-screen advert showing, if any.
  AdvertKind kind = AdvertKind::None;
  /// Real seconds the full-screen advert has been showing.
  float seconds = 0;
  /// Real seconds until a showing rewarded video grants its reward by itself; empty when it
  /// waits for `AdvertSdk::completeRewarded` (or when no rewarded video shows).
  std::optional<float> rewardIn;
  /// A displayed banner, and its edge.
  bool banner = false;
  BannerPosition bannerPosition = BannerPosition::Bottom;
};

/// The simulation's settings (content file `content/platform/ads.json`).
struct AdsConfiguration {
  /// Interstitial loads complete (true) or fail for lack of fill (false).
  bool interstitialFill = true;
  /// A rewarded video can be shown.
  bool rewardedAvailable = true;
  /// A shown rewarded video grants its reward by itself after this many real seconds (for
  /// headless demo runs); empty: it waits to be completed or closed.
  std::optional<float> rewardedAutoCompleteSeconds;
};

}  // namespace platform
