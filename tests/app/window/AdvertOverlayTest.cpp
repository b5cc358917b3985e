// The advert layer over the game: every flow a player can finish with the simulated advert
// SDK, and the input it takes from the game while an advert covers the screen.
#include <gtest/gtest.h>

#include <vector>

#include "app/window/AdvertOverlay.h"
#include "engine/Runtime.h"
#include "platform/ads/AdvertSdk.h"

namespace app {
namespace {

// Layout and hit tests both depend on the window size, so every call in these tests passes the
// same pair.
constexpr int kW = 1280, kH = 720;

class AdvertOverlayTest : public testing::Test {
 protected:
  // The SDK comes from agent() and is not owned by the fixture, so it is reset before use to drop
  // what an earlier test left. The callbacks capture this, which is why the destructor resets it
  // again while the runtime and the counters still exist.
  AdvertOverlayTest() {
    sdk.reset();
    sdk.attach(rt);
    sdk.rewardGranted.subscribe([this](const platform::Placement&) { ++rewards; });
    sdk.rewardedClosed.subscribe([this] { ++rewardedClosed; });
    sdk.interstitialClosed.subscribe([this] { ++interstitialClosed; });
    sdk.bannerClicked.subscribe([this] { ++bannerClicks; });
  }
  ~AdvertOverlayTest() override { sdk.reset(); }

  /// One frame of `seconds`: the runtime (which delivers the SDK's notifications), then the
  /// overlay, as the window loop does.
  void frame(float seconds = 0.1f) {
    rt.runFrame(seconds);
    overlay.update(seconds);
  }
  void clickCorner() {
    // The click point is the middle of the box computed for the same window size, so the tests
    // keep working if the button is moved or resized.
    AdvertOverlay::Box c = AdvertOverlay::cornerButton(kW, kH);
    EXPECT_TRUE(overlay.click((c.min + c.max) * 0.5f, kW, kH));
  }
  SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  engine::Runtime rt;
  // Must stay above overlay, since members are initialised in declaration order and the overlay is
  // built from this reference.
  platform::AdvertSdk& sdk = platform::AdvertSdk::agent();
  AdvertOverlay overlay{sdk};
  int rewards = 0, rewardedClosed = 0, interstitialClosed = 0, bannerClicks = 0;
};

TEST_F(AdvertOverlayTest, AnInterstitialCoversTheGameUntilItsCloseButtonIsClicked) {
  sdk.loadInterstitial();
  frame();
  frame();
  sdk.showInterstitial();
  frame();
  ASSERT_TRUE(overlay.fullScreen());
  // The return value says the click was consumed, not that it did something: this point misses the
  // button, so the advert stays up.
  EXPECT_TRUE(overlay.click({100, 600}, kW, kH)) << "the advert takes clicks off its button";
  EXPECT_TRUE(overlay.fullScreen());
  clickCorner();
  // The close notification arrives through the runtime, so a frame has to run before the counter
  // is checked.
  frame();
  EXPECT_FALSE(overlay.fullScreen());
  EXPECT_EQ(interstitialClosed, 1);
}

TEST_F(AdvertOverlayTest, ARewardedVideoGrantsItsRewardOnlyWhenFinishedAfterTheCountdown) {
  struct Case {
    float watched;
    int rewards;
  } cases[] = {{0.5f, 0}, {2.9f, 0}, {3.1f, 1}, {10, 1}};
  // The cases sit on both sides of the countdown's end: 2.9 seconds is too short and 3.1 is
  // enough, while watching for 10 still grants one reward.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watched);
    // All cases share one fixture, so the counts must start again from zero each time.
    rewards = rewardedClosed = 0;
    sdk.showRewardedVideo();
    // A frame of zero length brings the advert up without using any of the countdown, so the full
    // time can be checked.
    frame(0);
    EXPECT_FLOAT_EQ(overlay.rewardCountdown(), AdvertOverlay::kRewardSeconds);
    // Time passes in steps of 0.1, so 0.5 runs five frames. The small tolerance keeps float
    // rounding from dropping the last one.
    for (float t = 0; t + 0.1f <= c.watched + 1e-4f; t += 0.1f) frame(0.1f);
    EXPECT_EQ(overlay.rewardCountdown() > 0, c.rewards == 0);
    clickCorner();
    frame();
    EXPECT_FALSE(overlay.fullScreen());
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(rewardedClosed, 1);
  }
}

TEST_F(AdvertOverlayTest, EscapeDoesWhatTheCornerButtonDoes) {
  sdk.showRewardedVideo();
  // Only 0.1 seconds have passed, well short of the countdown, so Escape closes the video without
  // a reward.
  frame();
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_TRUE(overlay.handle(esc, kW, kH));
  frame();
  EXPECT_FALSE(overlay.fullScreen());
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(rewardedClosed, 1);
}

TEST_F(AdvertOverlayTest, AFullScreenAdvertTakesAllInputAndTheGameGetsItBackAfterwards) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_w;
  // False means the overlay leaves the event to the game; the same key is sent again during and
  // after the advert.
  EXPECT_FALSE(overlay.handle(key, kW, kH));
  EXPECT_FALSE(overlay.handle(mouse(SDL_MOUSEBUTTONDOWN, 640, 360), kW, kH));

  sdk.showRewardedVideo();
  frame();
  EXPECT_TRUE(overlay.handle(key, kW, kH));
  EXPECT_TRUE(overlay.handle(mouse(SDL_MOUSEBUTTONDOWN, 640, 360), kW, kH));
  EXPECT_TRUE(overlay.handle(mouse(SDL_MOUSEBUTTONUP, 640, 360), kW, kH));
  EXPECT_TRUE(overlay.fullScreen()) << "a click beside the button does not close it";
  // Closed through the SDK and not the button, which shows that the overlay follows the SDK's
  // state.
  sdk.closeRewarded();
  frame();
  EXPECT_FALSE(overlay.handle(key, kW, kH));
}

TEST_F(AdvertOverlayTest, ADisplayedBannerTakesClicksOnItselfOnly) {
  sdk.loadBanner(platform::kStandardBanner, platform::BannerPosition::Top);
  frame();
  frame();
  sdk.displayBanner();
  AdvertOverlay::Box b = AdvertOverlay::banner(kW, kH, platform::BannerPosition::Top);
  EXPECT_EQ(b.min.y, 0);
  engine::Vec2 centre = (b.min + b.max) * 0.5f;
  // This point is far below the top banner, so the click is left to the game.
  EXPECT_FALSE(overlay.handle(mouse(SDL_MOUSEBUTTONDOWN, 640, 600), kW, kH));
  EXPECT_TRUE(overlay.handle(
      mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(centre.x), static_cast<int>(centre.y)), kW, kH));
  EXPECT_TRUE(overlay.handle(
      mouse(SDL_MOUSEBUTTONUP, static_cast<int>(centre.x), static_cast<int>(centre.y)), kW, kH));
  // Press and release are both taken on the banner, and together they count as one click once a
  // frame delivers it.
  frame();
  EXPECT_EQ(bannerClicks, 1);
  EXPECT_FALSE(overlay.fullScreen());
}

}  // namespace
}  // namespace app
