#pragma once
// Draws many small health bars in one instanced OpenGL draw: each bar is a rounded panel with a
// track inside it, filled from the left. A software rasterizer spends far more per vertex on the
// UI library's anti-aliased shapes than on the fragments of a few hundred bars, so the enemies'
// bars (`HudOverlay::enemyBars`) come here as four vertices each instead of going through the UI
// draw list. The look matches the draw-list bars: the panel's corners are rounded by the border
// width with a one-pixel soft edge, the track and fill cover the pixels whose centres lie inside
// them. The window app draws the batch after the 3D pass and before the UI, where the overlays'
// draw list starts, so everything the UI draws lies over the bars as before.

#include <vector>

#include "app/window/Gl.h"
#include "engine/Math.h"

namespace app {

/// One bar, in window pixels.
struct BarQuad {
  /// The track's corners (the panel reaches `border` beyond them).
  engine::Vec2 min, max;
  /// Share of the track filled from the left, 0..1.
  float fraction = 1;
  /// Width of the panel around the track, also the panel's corner radius.
  float border = 1;
};

/// The instanced bar pass.
class BarBatch {
 public:
  BarBatch() = default;
  ~BarBatch();
  BarBatch(const BarBatch&) = delete;
  BarBatch& operator=(const BarBatch&) = delete;

  /// Compiles the shader and makes the buffers; false (logged) when the GL context lacks
  /// something. Needs a current context.
  bool init();
  /// Releases the GL objects (the context must still be current).
  void shutdown();

  /// Draws `bars` in order over what is in the framebuffer. The window is `windowWidth` x
  /// `windowHeight` pixels drawn into a `drawableWidth` x `drawableHeight` framebuffer; only the
  /// clip rectangle (window pixels) is touched. Colours are RGBA, 0..1.
  void draw(const std::vector<BarQuad>& bars, float windowWidth, float windowHeight,
            int drawableWidth, int drawableHeight, engine::Vec2 clipMin, engine::Vec2 clipMax,
            const float (&panel)[4], const float (&track)[4], const float (&fill)[4]);

 private:
  GLuint program_ = 0, vao_ = 0, instances_ = 0;
  GLint window_ = -1, panel_ = -1, track_ = -1, fill_ = -1;
  std::vector<float> staging_;
};

}  // namespace app
