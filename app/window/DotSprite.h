#pragma once
// The minimap's enemy dot baked into a small OpenGL texture: a red disc with a dark outline and
// soft edges, as the draw list would make it from an anti-aliased filled circle and an outlined
// circle over it. Drawn as one textured quad per dot, a map full of enemies costs four vertices
// a dot instead of some seventy. The window app makes it once its GL context is current and
// hands its texture to `MinimapOverlay`.

#include "app/window/Gl.h"

namespace app {

/// The enemy dot texture.
class DotSprite {
 public:
  /// The dot's radius and outline width, and its colours (RGBA), at canvas scale 1.
  static constexpr float kRadius = 4.5f, kOutline = 1.2f;
  static constexpr unsigned char kFill[4] = {235, 50, 45, 255};
  static constexpr unsigned char kEdge[4] = {0, 0, 0, 200};
  /// Half the side of the square the texture covers, in units of the dot's radius: the outline
  /// and its soft edge fit inside.
  static constexpr float kHalfSide = (kRadius + kOutline / 2 + 1) / kRadius;

  DotSprite() = default;
  ~DotSprite();
  DotSprite(const DotSprite&) = delete;
  DotSprite& operator=(const DotSprite&) = delete;

  /// Bakes the texture; needs a current context. False when it could not be made.
  bool init();
  /// Releases the texture (the context must still be current).
  void shutdown();
  /// The GL texture name, 0 before `init`.
  GLuint texture() const { return texture_; }

 private:
  GLuint texture_ = 0;
};

}  // namespace app
