#pragma once
// Where the 1280 x 720 reference canvas sits in the window: scaled uniformly to the largest size
// that fits, centred, with bars on the two sides or above and below (letterboxing). The 3D view
// and the UI both draw inside it, and pointer positions are turned into canvas units through it,
// so a click lands on the same element at every window size.

#include "engine/Math.h"

namespace app {

/// The canvas's placement in a window, in window pixels from the top-left corner.
class CanvasViewport {
 public:
  /// A viewport for a 1280 x 720 window.
  CanvasViewport() { resize(1280, 720); }
  /// A viewport for a window of the given pixel size.
  CanvasViewport(int windowWidth, int windowHeight) { resize(windowWidth, windowHeight); }

  /// Recomputes the placement for a new window size (sizes below 1 count as 1).
  void resize(int windowWidth, int windowHeight);

  /// Window pixels per canvas unit.
  float scale() const { return scale_; }
  /// Left edge of the canvas in the window.
  float left() const { return left_; }
  /// Top edge of the canvas in the window.
  float top() const { return top_; }
  /// Canvas width in window pixels.
  float width() const { return width_; }
  /// Canvas height in window pixels.
  float height() const { return height_; }
  /// Window width in pixels.
  int windowWidth() const { return windowWidth_; }
  /// Window height in pixels.
  int windowHeight() const { return windowHeight_; }

  /// A window pixel position in canvas units (outside the canvas for points on the bars).
  engine::Vec2 toCanvas(engine::Vec2 window) const;
  /// A canvas position in window pixels.
  engine::Vec2 toWindow(engine::Vec2 canvas) const;

 private:
  int windowWidth_ = 1, windowHeight_ = 1;
  float scale_ = 1, left_ = 0, top_ = 0, width_ = 1, height_ = 1;
};

}  // namespace app
