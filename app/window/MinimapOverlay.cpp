/*
 * Draws a top-down map around the player into an ImGui draw list, in window pixels. draw() first
 * fixes the frame's placement in members: centre, scale, origin and the sine and cosine of the
 * turn. toMap() and drawShapes() read those members, so they depend on that step having run. Later
 * calls paint over earlier ones, which sets the order: background, shapes, enemies, goal and
 * player inside a clip rectangle, then the north mark and the frame after it is popped.
 */
#include "app/window/MinimapOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "app/window/DotSprite.h"

namespace app {

namespace {

constexpr ImU32 kBackground = IM_COL32(24, 30, 40, 255);
constexpr ImU32 kFrame = IM_COL32(210, 215, 225, 255);
constexpr ImU32 kEnemy = IM_COL32(235, 50, 45, 255);
constexpr ImU32 kGoal = IM_COL32(80, 235, 120, 255);
constexpr ImU32 kOutline = IM_COL32(0, 0, 0, 200);

// Components are scaled by 0.8 and then clamped, so 1.0 becomes 204 and anything from 1.25 up
// saturates at 255.
ImU32 shapeColour(engine::Vec3 c) {
  // A little darker than in the 3D view, so the markers stand out.
  auto byte = [](float v) { return static_cast<int>(std::clamp(v * 0.8f, 0.0f, 1.0f) * 255); };
  return IM_COL32(byte(c.x), byte(c.y), byte(c.z), 255);
}

ImU32 playerColour() {
  const auto* c = MinimapOverlay::kPlayerColour;
  return IM_COL32(c[0], c[1], c[2], 255);
}

/// Half the size of each mesh across its local X and Z axes (planes are 10 x 10).
float halfExtent(Shape shape) {
  return shape == Shape::Plane ? 5.0f : 0.5f;
}

}  // namespace

engine::Vec2 MinimapOverlay::toMap(float x, float z, bool& inside) const {
  const float dx = x - originX_, dz = z - originZ_;
  // Right of the heading goes right on the map, the heading itself up.
  const float right = dx * cos_ - dz * sin_;
  // With a heading of 90 degrees sin_ is 1 and cos_ is 0, so a point 10 m toward +X has right 0
  // and ahead 10. Window Y grows downward, so ahead is negated below to point up.
  const float ahead = dx * sin_ + dz * cos_;
  const engine::Vec2 p{right * pixelsPerMetre_, -ahead * pixelsPerMetre_};
  inside = std::fabs(p.x) <= halfSize_ && std::fabs(p.y) <= halfSize_;
  return centre_ + p;
}

void MinimapOverlay::draw(const HudState& state, const SceneFrame& frame,
                          const CanvasViewport& viewport, ImDrawList& list, ImFont* font) {
  // Reset before the early return, so the accessors report nothing drawn for a frame in which the
  // map is hidden.
  enemyDots_ = 0;
  goalShown_ = goalOnRim_ = false;
  if (!state.inPlay() || !state.hasPlayer()) return;
  const float s = viewport.scale();
  const engine::Vec2 min = viewport.toWindow({kX, kY});
  const engine::Vec2 max = viewport.toWindow({kX + kSize, kY + kSize});
  halfSize_ = kSize * 0.5f * s;
  centre_ = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
  // The range spans half the square: at scale 1 the half size is 90 pixels, so a range of 60 m
  // gives 1.5 pixels per metre. The floor of 1 prevents a division by zero.
  pixelsPerMetre_ = halfSize_ / std::max(state.mapRange(), 1.0f);
  originX_ = state.playerPosition().x;
  originZ_ = state.playerPosition().z;
  const float turn = state.mapTurns() ? state.playerHeading() * engine::kDegToRad : 0;
  sin_ = std::sin(turn);
  cos_ = std::cos(turn);

  const float rounding = 6 * s;
  list.AddRectFilled({min.x, min.y}, {max.x, max.y}, kBackground, rounding);
  list.PushClipRect({min.x + 2 * s, min.y + 2 * s}, {max.x - 2 * s, max.y - 2 * s}, true);
  drawShapes(frame, list);

  bool inside = false;
  // All the dots go into one draw command with the dot texture bound.
  const auto texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(dotTexture_));
  const float radius = DotSprite::kRadius * s, half = DotSprite::kHalfSide * radius;
  if (dotTexture_) list.PushTextureID(texture);
  for (const HudEnemy& enemy : state.enemies()) {
    const engine::Vec2 p = toMap(enemy.position.x, enemy.position.z, inside);
    // The test is on the dot's centre; the clip rectangle trims a dot that overlaps the edge.
    if (!inside) continue;
    if (dotTexture_) {
      list.AddImage(texture, {p.x - half, p.y - half}, {p.x + half, p.y + half});
    } else {
      list.AddCircleFilled({p.x, p.y}, radius, kEnemy, 12);
      list.AddCircle({p.x, p.y}, radius, kOutline, 12, DotSprite::kOutline * s);
    }
    ++enemyDots_;
  }
  if (dotTexture_) list.PopTextureID();

  if (const engine::Vec3* goal = state.goal()) {
    engine::Vec2 p = toMap(goal->x, goal->z, inside);
    if (!inside) {
      // Beyond the range: held on the rim, in its direction from the player.
      const float limit = halfSize_ - 9 * s;
      const engine::Vec2 d = p - centre_;
      const float far = std::max(std::fabs(d.x), std::fabs(d.y));
      // Scaling both components by one factor keeps the direction. At scale 1 the limit is 81, so
      // an offset of (200, 100) becomes (81, 40.5).
      if (far > 0) p = centre_ + d * (limit / far);
      goalOnRim_ = true;
    }
    const float r = 7 * s;
    const ImVec2 top{p.x, p.y - r}, right{p.x + r, p.y}, bottom{p.x, p.y + r}, left{p.x - r, p.y};
    list.AddQuadFilled(top, right, bottom, left, kGoal);
    list.AddQuad(top, right, bottom, left, kOutline, 1.5f * s);
    goalShown_ = true;
    goalAt_ = p;
  }

  // The player: an arrow at the centre along its heading.
  const float heading = state.mapTurns() ? 0 : state.playerHeading() * engine::kDegToRad;
  // On a turning map the heading is already up, so the arrow uses 0 and f is (0, -1). Otherwise
  // the arrow itself turns, with +Z up.
  const engine::Vec2 f{std::sin(heading), -std::cos(heading)};
  const engine::Vec2 n{-f.y, f.x};
  auto at = [&](float along, float across) {
    return ImVec2{centre_.x + (f.x * along + n.x * across) * s,
                  centre_.y + (f.y * along + n.y * across) * s};
  };
  // The back point at -3 lies ahead of the two tail corners at -7, which notches the quad into an
  // arrowhead.
  const ImVec2 tip = at(11, 0), l = at(-7, 7), back = at(-3, 0), r = at(-7, -7);
  list.AddQuadFilled(tip, l, back, r, playerColour());
  list.AddQuad(tip, l, back, r, kOutline, 1.5f * s);
  list.PopClipRect();

  if (state.mapTurns() && font) {
    // North (+Z) on the rim.
    const float limit = halfSize_ - 10 * s;
    // This is toMap()'s rotation applied to +Z. It has unit length, so its larger component is at
    // least about 0.7 and the division below cannot be by zero.
    const engine::Vec2 d{-sin_, -cos_};
    const float far = std::max(std::fabs(d.x), std::fabs(d.y));
    const engine::Vec2 p = centre_ + d * (limit / far);
    const float size = 16 * s;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, "N");
    list.AddText(font, size, {p.x - extent.x / 2, p.y - extent.y / 2}, kFrame, "N");
  }
  list.AddRect({min.x, min.y}, {max.x, max.y}, kFrame, rounding, 0, 2 * s);
}

void MinimapOverlay::drawShapes(const SceneFrame& frame, ImDrawList& list) const {
  // A corner of the square is about 1.41 times the range away, so 1.5 covers it at any turn. For a
  // range of 60 m the reach is 90 m and the corner about 85 m.
  const float reach = halfSize_ * 1.5f / pixelsPerMetre_;
  for (const DrawItem& item : frame.opaque) {
    if (item.shape != Shape::Box && item.shape != Shape::Cylinder && item.shape != Shape::Plane)
      continue;
    const auto& m = item.model.m;
    const float h = halfExtent(item.shape);
    const float ax = m[0] * h, az = m[2] * h;   // the local X axis across the ground
    const float bx = m[8] * h, bz = m[10] * h;  // the local Z axis across the ground
    // Full length of the shorter ground axis. A box scaled to 4 by 20 has half axes 2 and 10, so
    // it measures 4 and is left out.
    const float across = 2 * std::sqrt(std::min(ax * ax + az * az, bx * bx + bz * bz));
    if (across < kSmallestShape) continue;
    const float cx = m[12], cz = m[14];
    // The sum of the half axes is never less than the distance to a corner, so the test below
    // cannot drop a footprint that enters the reach.
    const float radius = std::sqrt(ax * ax + az * az) + std::sqrt(bx * bx + bz * bz);
    if (std::fabs(cx - originX_) > reach + radius || std::fabs(cz - originZ_) > reach + radius)
      continue;
    const ImU32 colour = shapeColour(item.colour);
    bool inside = false;
    if (item.shape == Shape::Cylinder) {
      const engine::Vec2 c = toMap(cx, cz, inside);
      list.AddCircleFilled({c.x, c.y}, across * 0.5f * pixelsPerMetre_, colour, 24);
      continue;
    }
    // The corners go round the footprint in order, as the quad fill needs; the inside results are
    // ignored because the clip rectangle cuts whatever sticks out.
    const engine::Vec2 p0 = toMap(cx - ax - bx, cz - az - bz, inside);
    const engine::Vec2 p1 = toMap(cx + ax - bx, cz + az - bz, inside);
    const engine::Vec2 p2 = toMap(cx + ax + bx, cz + az + bz, inside);
    const engine::Vec2 p3 = toMap(cx - ax + bx, cz - az + bz, inside);
    list.AddQuadFilled({p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}, colour);
  }
}

}  // namespace app
