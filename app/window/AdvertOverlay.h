#pragma once
// Shows the simulated advert SDK's adverts over the game so a player can finish every advert flow:
// a full-screen test advert over everything while an interstitial or a rewarded video is on screen,
// and a banner strip while a banner is displayed. The window app updates it each frame, hands it
// input first (a full-screen advert takes all input) and draws it last.
//
//  - Interstitial: a close button that closes it at once (`closeInterstitial`).
//  - Rewarded video: a countdown of `kRewardSeconds` real seconds; until it ends the corner button
//    skips the video without a reward (`closeRewarded`), afterwards it closes the video with its
//    reward (`completeRewarded`). Escape does the same as the corner button.
//  - Banner: a click on it is a banner click (`clickBanner`).

#include <SDL.h>

#include "engine/Math.h"
#include "platform/ads/AdvertSdk.h"

struct ImDrawList;
struct ImFont;

namespace app {

/// The advert layer of the window front end.
class AdvertOverlay {
 public:
  /// Real seconds a rewarded video plays before its reward can be collected.
  static constexpr float kRewardSeconds = 3;

  /// A rectangle in window pixels.
  struct Box {
    engine::Vec2 min, max;
    /// True when `p` is inside.
    bool contains(engine::Vec2 p) const {
      return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
  };

  /// An overlay showing what `sdk` has on screen.
  explicit AdvertOverlay(platform::AdvertSdk& sdk) : sdk_(sdk) {}

  /// Advances the overlay's clock by `realDelta` seconds and notices adverts that came or went.
  void update(float realDelta);
  /// True while a full-screen advert is on screen (the overlay then takes all input).
  bool fullScreen() const;
  /// Seconds until the rewarded video on screen can be collected (0 when it can, or none shows).
  float rewardCountdown() const;

  /// Handles one SDL event for a window of the given size; true when the overlay took it.
  bool handle(const SDL_Event& event, int windowWidth, int windowHeight);
  /// A click at a window position; true when the overlay took it.
  bool click(engine::Vec2 window, int windowWidth, int windowHeight);
  /// The corner button: close the interstitial, or skip / collect the rewarded video. False when
  /// no full-screen advert shows.
  bool pressCorner();

  /// Where the corner button of a full-screen advert sits.
  static Box cornerButton(int windowWidth, int windowHeight);
  /// Where the banner sits (at the top or bottom edge, centred).
  static Box banner(int windowWidth, int windowHeight, platform::BannerPosition position);

  /// Draws the advert on screen, if any.
  void draw(ImDrawList& list, ImFont* font, int windowWidth, int windowHeight) const;

 private:
  platform::AdvertSdk& sdk_;
  platform::AdvertKind kind_ = platform::AdvertKind::None;
  int shownCount_ = 0;
  float shownFor_ = 0;
};

}  // namespace app
