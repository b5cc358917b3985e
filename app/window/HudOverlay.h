#pragma once
// The gameplay overlay of the window front end, drawn over the 3D view and under the UI while
// the game is in play (`HudState::inPlay`):
// - the player's health bar in the top-left corner below the enemy counter (green, then amber
//   below half, red below a quarter) with its points beside it, and under it the car's health
//   while the player drives;
// - when the player is hit, a red edge vignette that fades out over `kFlashSeconds` and a short
//   shake of the health bars;
// - a small health bar over each live enemy in front of the camera (within `kEnemyBarRange`),
//   left off when its point lies outside the view, at full size up to `kEnemyBarFullSize` away
//   and smaller beyond (as if it hung over the enemy), down to `kEnemyBarSmallest` of its size,
//   so that a crowd's far bars do not merge into a band; these are not put in the draw list but
//   kept in `enemyBars` for the window app to draw in one batch (`BarBatch`) under the draw list;
// - the way to the nearest objective: a marker over it with its distance when it is in view, or
//   an arrow at the edge of the view pointing toward it with its distance in metres.
// World positions are placed with the 3D pass's own view-projection matrix.

#include <vector>

#include "app/window/BarBatch.h"
#include "app/window/CanvasViewport.h"
#include "app/window/HudState.h"
#include "app/window/Mat4.h"
#include "engine/Math.h"

struct ImDrawList;
struct ImFont;

namespace app {

/// Health bars, hit flash and the objective marker over the 3D view.
class HudOverlay {
 public:
  /// The health bar on the reference canvas.
  static constexpr float kBarX = 20, kBarY = 134, kBarWidth = 300, kBarHeight = 22;
  /// The car's health bar, under the player's.
  static constexpr float kCarBarY = kBarY + kBarHeight + 10, kCarBarHeight = 12;
  /// Fill colour of a health bar above half, RGB.
  static constexpr unsigned char kHealthyColour[3] = {70, 205, 90};
  /// Fill colour of the car's health bar, RGB.
  static constexpr unsigned char kCarColour[3] = {80, 160, 235};
  /// How long the hit flash takes to fade, seconds.
  static constexpr float kFlashSeconds = 0.4f;
  /// How long the health bars shake after a hit, seconds.
  static constexpr float kShakeSeconds = 0.3f;
  /// Enemies farther than this from the camera get no bar, metres.
  static constexpr float kEnemyBarRange = 120;
  /// Up to this far from the camera an enemy's bar is drawn at full size, metres.
  static constexpr float kEnemyBarFullSize = 15;
  /// The smallest share of its full size a far enemy's bar is drawn at.
  static constexpr float kEnemyBarSmallest = 0.35f;

  /// How the objective was shown in the last drawn frame.
  enum class GoalMark { None, InView, AtEdge };

  /// Where a world point lands in the window: false when it is behind the viewer. `window` is
  /// in window pixels (through the canvas placement), `depth` the distance along the view.
  static bool project(const Mat4& viewProjection, engine::Vec3 world, const CanvasViewport& v,
                      engine::Vec2& window, float& depth);

  /// Advances the hit flash and shake by `seconds` of real time; a hit in `state` restarts them.
  void update(const HudState& state, float seconds);
  /// Draws the overlay for `state` into `list` (nothing unless `state` is in play).
  void draw(const HudState& state, const Mat4& viewProjection, const CanvasViewport& viewport,
            ImDrawList& list, ImFont* font);

  /// Strength of the hit flash now, 0..1.
  float flash() const { return flash_; }
  /// Enemy bars drawn in the last frame.
  int enemyBarsDrawn() const { return enemyBars_; }
  /// The enemy bars of the last frame, in window pixels, in drawing order.
  const std::vector<BarQuad>& enemyBars() const { return bars_; }
  /// Colours of an enemy bar's panel, track and fill, RGBA 0..1.
  static const float kEnemyPanel[4], kEnemyTrack[4], kEnemyFill[4];
  /// How the objective was shown in the last frame.
  GoalMark goalMark() const { return goalMark_; }
  /// Where (window pixels) the objective marker or arrow was drawn in the last frame.
  engine::Vec2 goalMarkAt() const { return goalAt_; }

 private:
  void drawHealth(const HudState& state, const CanvasViewport& v, ImDrawList& list,
                  ImFont* font) const;
  void drawFlash(const CanvasViewport& v, ImDrawList& list) const;
  void placeEnemyBars(const HudState& state, const Mat4& viewProjection, const CanvasViewport& v);
  void drawGoal(const HudState& state, const Mat4& viewProjection, const CanvasViewport& v,
                ImDrawList& list, ImFont* font);
  /// The shake offset now, canvas units.
  engine::Vec2 shake() const;

  float flash_ = 0, shake_ = 0, clock_ = 0;
  int enemyBars_ = 0;
  std::vector<BarQuad> bars_;
  GoalMark goalMark_ = GoalMark::None;
  engine::Vec2 goalAt_;
};

}  // namespace app
