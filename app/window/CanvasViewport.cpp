/*
 * Fits the canvas into the window by the smaller axis ratio; resize stores the scale and offsets
 * that both conversions use.
 */
#include "app/window/CanvasViewport.h"

#include <algorithm>

#include "engine/ui/RectLayout.h"

namespace app {

void CanvasViewport::resize(int windowWidth, int windowHeight) {
  // The minimum of 1 keeps scale_ above zero, since toCanvas divides by it.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  const float w = static_cast<float>(windowWidth_), h = static_cast<float>(windowHeight_);
  // A 1600 x 720 window gives min(1.25, 1) = 1, so left_ is 160.
  scale_ = std::min(w / engine::RectLayout::kCanvasWidth, h / engine::RectLayout::kCanvasHeight);
  width_ = engine::RectLayout::kCanvasWidth * scale_;
  height_ = engine::RectLayout::kCanvasHeight * scale_;
  left_ = (w - width_) * 0.5f;
  top_ = (h - height_) * 0.5f;
}

engine::Vec2 CanvasViewport::toCanvas(engine::Vec2 window) const {
  return {(window.x - left_) / scale_, (window.y - top_) / scale_};
}

engine::Vec2 CanvasViewport::toWindow(engine::Vec2 canvas) const {
  return {left_ + canvas.x * scale_, top_ + canvas.y * scale_};
}

}  // namespace app
