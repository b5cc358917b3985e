#include "app/window/HudOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "app/window/MinimapOverlay.h"
#include "engine/ui/RectLayout.h"

namespace app {

namespace {

constexpr ImU32 kPanel = IM_COL32(15, 18, 24, 215);
constexpr ImU32 kTrack = IM_COL32(50, 52, 60, 255);
constexpr ImU32 kAmber = IM_COL32(240, 180, 40, 255);
constexpr ImU32 kRed = IM_COL32(225, 50, 40, 255);
constexpr ImU32 kText = IM_COL32(255, 255, 255, 240);
constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 170);
constexpr ImU32 kGoal = IM_COL32(80, 235, 120, 255);
constexpr ImU32 kGoalEdge = IM_COL32(10, 40, 20, 230);

ImU32 opaque(const unsigned char* c) {
  return IM_COL32(c[0], c[1], c[2], 255);
}

// Where the way to the objective may be drawn on the canvas: clear of the buttons and texts along
// the top and bottom, the form buttons on the right, the health bars and the minimap. The edge
// arrow's frame starts below the health bars.
constexpr float kClearLeft = 60, kClearRight = 1110, kClearTop = 70, kClearBottom = 600;
constexpr float kClearance = 30;
constexpr float kArrowTop = HudOverlay::kCarBarY + HudOverlay::kCarBarHeight + kClearance;

bool onMinimap(engine::Vec2 c) {
  return c.x < MinimapOverlay::kX + MinimapOverlay::kSize + kClearance &&
         c.y > MinimapOverlay::kY - kClearance;
}

bool clearOfHud(engine::Vec2 c) {
  if (c.x < kClearLeft || c.x > kClearRight || c.y < kClearTop || c.y > kClearBottom) return false;
  // The health bars and their read-outs.
  if (c.x < HudOverlay::kBarX + HudOverlay::kBarWidth + 140 && c.y < kArrowTop) return false;
  return !onMinimap(c);
}

ImVec2 im(engine::Vec2 v) {
  return {v.x, v.y};
}

/// World to clip space: x, y, w of the homogeneous result.
struct Clip {
  float x, y, w;
};
Clip toClip(const Mat4& m, engine::Vec3 p) {
  return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
          m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
          m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3)};
}

/// Text with a dark shadow, its top-left corner at `at`.
void shadowedText(ImDrawList& list, ImFont* font, float size, ImVec2 at, ImU32 colour,
                  const char* text) {
  if (!font) return;
  list.AddText(font, size, {at.x + 1, at.y + 1}, kShadow, text);
  list.AddText(font, size, at, colour, text);
}

/// Text centred on `centre`.
void centredText(ImDrawList& list, ImFont* font, float size, ImVec2 centre, ImU32 colour,
                 const char* text) {
  if (!font) return;
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text);
  shadowedText(list, font, size, {centre.x - extent.x / 2, centre.y - extent.y / 2}, colour, text);
}

/// A bar with its track, filled from the left to `fraction`.
void bar(ImDrawList& list, ImVec2 min, ImVec2 max, float fraction, ImU32 fill, float border) {
  list.AddRectFilled({min.x - border, min.y - border}, {max.x + border, max.y + border}, kPanel,
                     border);
  list.AddRectFilled(min, max, kTrack);
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction > 0) list.AddRectFilled(min, {min.x + (max.x - min.x) * fraction, max.y}, fill);
}

}  // namespace

const float HudOverlay::kEnemyPanel[4] = {15 / 255.0f, 18 / 255.0f, 24 / 255.0f, 215 / 255.0f};
const float HudOverlay::kEnemyTrack[4] = {50 / 255.0f, 52 / 255.0f, 60 / 255.0f, 1};
const float HudOverlay::kEnemyFill[4] = {230 / 255.0f, 60 / 255.0f, 50 / 255.0f, 1};

bool HudOverlay::project(const Mat4& viewProjection, engine::Vec3 world, const CanvasViewport& v,
                         engine::Vec2& window, float& depth) {
  const Clip c = toClip(viewProjection, world);
  depth = c.w;
  if (c.w <= 1e-4f) return false;
  const float nx = c.x / c.w, ny = c.y / c.w;
  window = {v.left() + (nx + 1) * 0.5f * v.width(), v.top() + (1 - ny) * 0.5f * v.height()};
  return true;
}

void HudOverlay::update(const HudState& state, float seconds) {
  seconds = std::max(seconds, 0.0f);
  // The shake only needs a running phase; wrapping keeps the float precise in long sessions.
  clock_ = std::fmod(clock_ + seconds, 1000.0f);
  if (state.hit()) {
    flash_ = 1;
    shake_ = kShakeSeconds;
    return;
  }
  flash_ = std::max(0.0f, flash_ - seconds / kFlashSeconds);
  shake_ = std::max(0.0f, shake_ - seconds);
}

engine::Vec2 HudOverlay::shake() const {
  if (shake_ <= 0) return {};
  const float amplitude = 6 * shake_ / kShakeSeconds;
  return {std::sin(clock_ * 73) * amplitude, std::cos(clock_ * 61) * amplitude};
}

void HudOverlay::draw(const HudState& state, const Mat4& viewProjection,
                      const CanvasViewport& viewport, ImDrawList& list, ImFont* font) {
  enemyBars_ = 0;
  bars_.clear();
  goalMark_ = GoalMark::None;
  if (!state.inPlay()) return;
  list.PushClipRect({viewport.left(), viewport.top()},
                    {viewport.left() + viewport.width(), viewport.top() + viewport.height()});
  placeEnemyBars(state, viewProjection, viewport);
  drawGoal(state, viewProjection, viewport, list, font);
  drawHealth(state, viewport, list, font);
  drawFlash(viewport, list);
  list.PopClipRect();
}

void HudOverlay::drawHealth(const HudState& state, const CanvasViewport& v, ImDrawList& list,
                            ImFont* font) const {
  const engine::Vec2 offset = shake();
  const float s = v.scale();
  char text[32];
  if (state.hasHealth()) {
    const float fraction = state.health() / state.maxHealth();
    const ImU32 fill = fraction > 0.5f ? opaque(kHealthyColour) : fraction > 0.25f ? kAmber : kRed;
    const engine::Vec2 a = v.toWindow(engine::Vec2{kBarX, kBarY} + offset);
    const engine::Vec2 b = v.toWindow(engine::Vec2{kBarX + kBarWidth, kBarY + kBarHeight} + offset);
    bar(list, im(a), im(b), fraction, fill, 3 * s);
    std::snprintf(text, sizeof text, "HP %d/%d", static_cast<int>(std::ceil(state.health())),
                  static_cast<int>(std::lround(state.maxHealth())));
    shadowedText(list, font, 20 * s, {b.x + 10 * s, a.y + (kBarHeight - 20) * 0.5f * s}, kText,
                 text);
  }
  if (state.hasCarHealth()) {
    const engine::Vec2 a = v.toWindow(engine::Vec2{kBarX, kCarBarY} + offset);
    const engine::Vec2 b =
        v.toWindow(engine::Vec2{kBarX + kBarWidth, kCarBarY + kCarBarHeight} + offset);
    bar(list, im(a), im(b), state.carHealth(), opaque(kCarColour), 3 * s);
    std::snprintf(text, sizeof text, "CAR %d%%",
                  static_cast<int>(std::lround(state.carHealth() * 100)));
    shadowedText(list, font, 16 * s, {b.x + 10 * s, a.y + (kCarBarHeight - 16) * 0.5f * s}, kText,
                 text);
  }
}

void HudOverlay::drawFlash(const CanvasViewport& v, ImDrawList& list) const {
  if (flash_ <= 0) return;
  const ImU32 edge = IM_COL32(220, 20, 20, static_cast<int>(150 * flash_));
  const ImU32 clear = IM_COL32(220, 20, 20, 0);
  const float l = v.left(), t = v.top(), r = l + v.width(), b = t + v.height();
  const float band = 0.16f * v.height();
  list.AddRectFilledMultiColor({l, t}, {r, t + band}, edge, edge, clear, clear);
  list.AddRectFilledMultiColor({l, b - band}, {r, b}, clear, clear, edge, edge);
  list.AddRectFilledMultiColor({l, t}, {l + band, b}, edge, clear, clear, edge);
  list.AddRectFilledMultiColor({r - band, t}, {r, b}, clear, edge, edge, clear);
}

void HudOverlay::placeEnemyBars(const HudState& state, const Mat4& viewProjection,
                                const CanvasViewport& v) {
  constexpr float kHeadroom = 2.8f, kWidth = 44, kHeight = 6;
  const float s = v.scale();
  for (const HudEnemy& enemy : state.enemies()) {
    engine::Vec2 at;
    float depth = 0;
    if (!project(viewProjection, enemy.position + engine::Vec3{0, kHeadroom, 0}, v, at, depth))
      continue;
    if (depth > kEnemyBarRange) continue;
    if (at.x < v.left() || at.x > v.left() + v.width() || at.y < v.top() ||
        at.y > v.top() + v.height())
      continue;
    const float size =
        s * std::clamp(kEnemyBarFullSize / std::max(depth, 1e-3f), kEnemyBarSmallest, 1.0f);
    bars_.push_back({{at.x - kWidth * 0.5f * size, at.y - kHeight * size},
                     {at.x + kWidth * 0.5f * size, at.y},
                     std::clamp(enemy.health, 0.0f, 1.0f),
                     std::max(1.0f, 1.5f * size)});
    ++enemyBars_;
  }
}

void HudOverlay::drawGoal(const HudState& state, const Mat4& viewProjection,
                          const CanvasViewport& v, ImDrawList& list, ImFont* font) {
  const engine::Vec3* goal = state.goal();
  if (!goal) return;
  const float s = v.scale();
  char text[24];
  const float metres = (*goal - state.playerPosition()).length();
  std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(metres)));

  // In view: a marker a little above the objective, its distance over it, where it keeps clear
  // of the HUD (elsewhere the edge arrow stands in for it).
  constexpr float kRaise = 3, kMarkerHeight = 45;
  const engine::Vec3 point = *goal + engine::Vec3{0, kRaise, 0};
  engine::Vec2 at;
  float depth = 0;
  if (project(viewProjection, point, v, at, depth)) {
    const engine::Vec2 c = v.toCanvas(at);
    if (clearOfHud(c) && clearOfHud({c.x, c.y - kMarkerHeight})) {
      const float w = 14 * s, h = 20 * s;
      list.AddTriangleFilled({at.x - w, at.y - h}, {at.x + w, at.y - h}, {at.x, at.y}, kGoal);
      list.AddTriangle({at.x - w, at.y - h}, {at.x + w, at.y - h}, {at.x, at.y}, kGoalEdge, 2 * s);
      centredText(list, font, 20 * s, {at.x, at.y - h - 14 * s}, kText, text);
      goalMark_ = GoalMark::InView;
      goalAt_ = at;
      return;
    }
  }

  // Out of view: an arrow on the edge of the view, toward the objective. Behind the viewer the
  // direction through the projection flips, so it is taken over the distance along the view.
  const Clip clip = toClip(viewProjection, point);
  const float w = std::max(std::fabs(clip.w), 1e-4f);
  const float halfW = engine::RectLayout::kCanvasWidth * 0.5f;
  const float halfH = engine::RectLayout::kCanvasHeight * 0.5f;
  engine::Vec2 d{clip.x / w * halfW, -clip.y / w * halfH};
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length < 1e-3f) {
    d = {0, 1};  // straight behind: point down, toward the viewer's back
    length = 1;
  }
  d = d * (1 / length);
  // The frame the arrow runs along keeps clear of the HUD; an arrow that would land on the
  // minimap moves up along the edge to just above it.
  const float reachX = d.x < 0 ? halfW - kClearLeft : kClearRight - halfW;
  const float reachY = d.y < 0 ? halfH - kArrowTop : kClearBottom - halfH;
  const float t = std::min(std::fabs(d.x) > 1e-4f ? reachX / std::fabs(d.x) : FLT_MAX,
                           std::fabs(d.y) > 1e-4f ? reachY / std::fabs(d.y) : FLT_MAX);
  engine::Vec2 canvasAt = engine::Vec2{halfW, halfH} + d * t;
  if (onMinimap(canvasAt)) canvasAt.y = MinimapOverlay::kY - kClearance;
  at = v.toWindow(canvasAt);
  const engine::Vec2 n{-d.y, d.x};
  auto point2 = [&](float along, float across) {
    return ImVec2{at.x + (d.x * along + n.x * across) * s, at.y + (d.y * along + n.y * across) * s};
  };
  const ImVec2 tip = point2(18, 0), left = point2(-10, 14), right = point2(-10, -14);
  list.AddTriangleFilled(tip, left, right, kGoal);
  list.AddTriangle(tip, left, right, kGoalEdge, 2 * s);
  // The distance sits inward of the arrow, farther from a side arrow (the text is wide).
  centredText(list, font, 20 * s, point2(-30 - 22 * std::fabs(d.x), 0), kText, text);
  goalMark_ = GoalMark::AtEdge;
  goalAt_ = at;
}

}  // namespace app
