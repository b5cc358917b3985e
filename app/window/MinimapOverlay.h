#pragma once
// The minimap of the window front end, a square on the left above the horn and siren buttons,
// drawn while the game is in play: the city seen from above around the player (the footprints of
// the large shapes the 3D pass draws: ground, roads, blocks, buildings, landmarks, in their own
// colours), turned so the player's heading points up when the game's minimap turns with its
// target (with an "N" on the rim toward +Z), else with +Z up. The player is a yellow arrow at the
// centre, enemies are red dots (one textured quad each from `DotSprite` once the window app has
// given its texture, else drawn as circles), those whose dot would not touch the map left out,
// and the nearest objective is a green marker, held on the rim
// when it lies beyond the map's range. The range is the one `HudState::mapRange` gives.

#include "app/window/CanvasViewport.h"
#include "app/window/HudState.h"
#include "app/window/SceneCollector.h"
#include "engine/Math.h"

struct ImDrawList;
struct ImFont;

namespace app {

/// The minimap square.
class MinimapOverlay {
 public:
  /// The map's square on the reference canvas.
  static constexpr float kX = 20, kY = 382, kSize = 180;
  /// Colour of the player arrow, RGB.
  static constexpr unsigned char kPlayerColour[3] = {255, 215, 40};
  /// Shapes whose footprint is smaller than this across (metres) are left off the map.
  static constexpr float kSmallestShape = 6;

  /// The GL texture of the enemy dot (`DotSprite`); 0 draws the dots as circles.
  void setDotTexture(unsigned texture) { dotTexture_ = texture; }
  /// Draws the map for `state` over the shapes of `frame` (nothing unless `state` is in play).
  void draw(const HudState& state, const SceneFrame& frame, const CanvasViewport& viewport,
            ImDrawList& list, ImFont* font);

  /// Enemy dots drawn in the last frame.
  int enemyDots() const { return enemyDots_; }
  /// Whether the objective was drawn in the last frame, and whether on the rim.
  bool goalShown() const { return goalShown_; }
  bool goalOnRim() const { return goalOnRim_; }
  /// Where (window pixels) the map's centre and the objective marker were in the last frame.
  engine::Vec2 centre() const { return centre_; }
  engine::Vec2 goalAt() const { return goalAt_; }

 private:
  /// World ground position (x, z) to window pixels; `inside` tells whether it lies on the map.
  engine::Vec2 toMap(float x, float z, bool& inside) const;
  void drawShapes(const SceneFrame& frame, ImDrawList& list) const;

  // The placement of the last draw.
  engine::Vec2 centre_, goalAt_;
  float pixelsPerMetre_ = 1, halfSize_ = 1;
  float originX_ = 0, originZ_ = 0, sin_ = 0, cos_ = 1;
  int enemyDots_ = 0;
  unsigned dotTexture_ = 0;
  bool goalShown_ = false, goalOnRim_ = false;
};

}  // namespace app
