/*
 * Draws simulated adverts with ImGui and turns window input into calls on the advert SDK. The SDK
 * holds the truth about what is on screen, and the input, countdown and drawing code asks it
 * afresh. The overlay itself only remembers what the last update saw and how long that advert has
 * been up. Events enter through handle, which passes left releases to click and Escape to
 * pressCorner. Hit testing and drawing share the same box functions, so a button reacts exactly
 * where it is painted.
 */
#include "app/window/AdvertOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

using platform::AdvertKind;

ImU32 rgba(int r, int g, int b, int a = 255) {
  return IM_COL32(r, g, b, a);
}

void centredText(ImDrawList& list, ImFont* font, float size, float cx, float y, ImU32 col,
                 const char* text) {
  // Without a font the text is skipped, but the callers' boxes and bars are still drawn.
  if (!font) return;
  // The huge width limit and the zero wrap width keep the text on one line, so w is its full width
  // for centring around cx. The y passed in is the top of the text, not its middle.
  float w = font->CalcTextSizeA(size, 1e9f, 0, text).x;
  list.AddText(font, size, {cx - w / 2, y}, col, text);
}

}  // namespace

void AdvertOverlay::update(float realDelta) {
  platform::OnScreenAdvert now = sdk_.onScreen();
  int shown = sdk_.interstitialsShown() + sdk_.rewardedShown();
  // The count catches what the kind alone would miss: if one rewarded video replaces another
  // between two updates, the kind is equal but the total differs, so the clock still restarts at
  // zero.
  if (now.kind != kind_ || shown != shownCount_)
    shownFor_ = 0;
  else if (now.kind != AdvertKind::None)
    shownFor_ += std::max(realDelta, 0.0f);
  kind_ = now.kind;
  shownCount_ = shown;
}

bool AdvertOverlay::fullScreen() const {
  return sdk_.onScreen().kind != AdvertKind::None;
}

float AdvertOverlay::rewardCountdown() const {
  platform::OnScreenAdvert now = sdk_.onScreen();
  if (now.kind != AdvertKind::RewardedVideo) return 0;
  // A video shown since the last update has not started counting yet.
  float elapsed = kind_ == AdvertKind::RewardedVideo ? shownFor_ : 0;
  // After 1.2 s of a 3 s video, 1.8 s are left. If the SDK reports a rewardIn of 0.5, the smaller
  // value wins and the result is 0.5.
  float left = std::max(0.0f, kRewardSeconds - elapsed);
  if (now.rewardIn) left = std::min(left, *now.rewardIn);
  return left;
}

bool AdvertOverlay::pressCorner() {
  switch (sdk_.onScreen().kind) {
    case AdvertKind::Interstitial:
      return sdk_.closeInterstitial();
    case AdvertKind::RewardedVideo:
      // The reward depends on the countdown at the moment of the press: above zero the video is
      // skipped, at zero it is completed. The result is whatever the SDK call returns.
      return rewardCountdown() > 0 ? sdk_.closeRewarded() : sdk_.completeRewarded();
    case AdvertKind::None:
      break;
  }
  return false;
}

bool AdvertOverlay::click(engine::Vec2 window, int windowWidth, int windowHeight) {
  platform::OnScreenAdvert now = sdk_.onScreen();
  if (now.kind != AdvertKind::None) {
    // A click that misses the button is still taken, so it cannot reach the game behind a
    // full-screen advert.
    if (cornerButton(windowWidth, windowHeight).contains(window)) pressCorner();
    return true;
  }
  if (now.banner && banner(windowWidth, windowHeight, now.bannerPosition).contains(window)) {
    sdk_.clickBanner();
    return true;
  }
  return false;
}

bool AdvertOverlay::handle(const SDL_Event& event, int windowWidth, int windowHeight) {
  platform::OnScreenAdvert now = sdk_.onScreen();
  const bool full = now.kind != AdvertKind::None;
  switch (event.type) {
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return full;
      // The action happens on release; the press below is only claimed, so the game does not see
      // the start of a click meant for an advert.
      return click({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                   windowWidth, windowHeight);
    case SDL_MOUSEBUTTONDOWN: {
      engine::Vec2 p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      return full ||
             (now.banner && banner(windowWidth, windowHeight, now.bannerPosition).contains(p));
    }
    case SDL_KEYDOWN:
      // Key repeats are ignored, so holding Escape presses the corner button once and cannot run
      // on into a following advert.
      if (full && event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) pressCorner();
      return full;
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return full;
    default:
      return false;
  }
}

AdvertOverlay::Box AdvertOverlay::cornerButton(int windowWidth, int windowHeight) {
  float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
  // The smaller axis ratio sets the size, while the position follows the window's right edge. At
  // 1280 x 720 the unit is 1 and the box spans (956, 24) to (1256, 88); at 1920 x 1080 all of it
  // grows by 1.5.
  float unit = std::min(w / 1280, h / 720);
  float bw = 300 * unit, bh = 64 * unit, margin = 24 * unit;
  return {{w - margin - bw, margin}, {w - margin, margin + bh}};
}

AdvertOverlay::Box AdvertOverlay::banner(int windowWidth, int windowHeight,
                                         platform::BannerPosition position) {
  float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
  float unit = std::min(w / 1280, h / 720);
  float bw = 640 * unit, bh = 100 * unit;
  // In a 1280 x 720 window a bottom banner starts at y = 620 and spans x from 320 to 960.
  float top = position == platform::BannerPosition::Top ? 0 : h - bh;
  return {{(w - bw) / 2, top}, {(w + bw) / 2, top + bh}};
}

void AdvertOverlay::draw(ImDrawList& list, ImFont* font, int windowWidth, int windowHeight) const {
  platform::OnScreenAdvert now = sdk_.onScreen();
  const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
  const float unit = std::min(w / 1280, h / 720);

  if (now.kind == AdvertKind::None) {
    if (!now.banner) return;
    Box b = banner(windowWidth, windowHeight, now.bannerPosition);
    list.AddRectFilled({b.min.x, b.min.y}, {b.max.x, b.max.y}, rgba(250, 204, 40));
    list.AddRect({b.min.x, b.min.y}, {b.max.x, b.max.y}, rgba(60, 45, 0), 0, 0, 2 * unit);
    // The offset of 17 units is half the 34-unit font size, which centres the line vertically in
    // the strip.
    centredText(list, font, 34 * unit, (b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2 - 17 * unit,
                rgba(40, 30, 0), "Test banner advert");
    return;
  }

  const bool rewarded = now.kind == AdvertKind::RewardedVideo;
  // The colours go clockwise from the top left, so the first two equal ones form the top edge and
  // the last two the bottom, giving a vertical gradient.
  list.AddRectFilledMultiColor({0, 0}, {w, h}, rewarded ? rgba(40, 20, 90) : rgba(10, 70, 60),
                               rewarded ? rgba(40, 20, 90) : rgba(10, 70, 60),
                               rewarded ? rgba(170, 40, 120) : rgba(20, 150, 90),
                               rewarded ? rgba(170, 40, 120) : rgba(20, 150, 90));
  centredText(list, font, 72 * unit, w / 2, h * 0.30f, rgba(255, 255, 255),
              rewarded ? "Rewarded video" : "Interstitial advert");
  centredText(list, font, 32 * unit, w / 2, h * 0.30f + 90 * unit, rgba(230, 230, 230),
              "Test advert of the simulated advert SDK");

  const char* corner = "Close";
  if (rewarded) {
    float left = rewardCountdown();
    // The time left is at most kRewardSeconds, so the share does not start below zero. With 1.8 s
    // left of 3, done is 0.4 and 280 of the bar's 700 units are filled.
    float done = 1 - left / kRewardSeconds;
    float barW = 700 * unit, barH = 24 * unit, barY = h * 0.62f;
    list.AddRectFilled({(w - barW) / 2, barY}, {(w + barW) / 2, barY + barH},
                       rgba(255, 255, 255, 60), barH / 2);
    list.AddRectFilled({(w - barW) / 2, barY}, {(w - barW) / 2 + barW * done, barY + barH},
                       rgba(255, 255, 255, 230), barH / 2);
    char status[32] = "Reward earned";
    // Rounding up means 0.2 s left still reads "Reward in 1 s", so the text does not show 0 while
    // the reward is pending. The label below uses the same test as pressCorner, so it names what a
    // press will do.
    if (left > 0)
      std::snprintf(status, sizeof status, "Reward in %d s", static_cast<int>(std::ceil(left)));
    centredText(list, font, 36 * unit, w / 2, barY + 40 * unit, rgba(255, 255, 255), status);
    if (left > 0) corner = "Skip (no reward)";
  }
  Box c = cornerButton(windowWidth, windowHeight);
  list.AddRectFilled({c.min.x, c.min.y}, {c.max.x, c.max.y}, rgba(255, 255, 255, 235), 10 * unit);
  centredText(list, font, 30 * unit, (c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2 - 15 * unit,
              rgba(20, 20, 20), corner);
}

}  // namespace app
