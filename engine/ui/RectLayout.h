#pragma once
// Where a UI element sits on screen: a rectangle on a 1280x720 reference canvas, x and y from the
// top-left corner. The window front end scales it to the window to draw the element and to hit
// test clicks; headless runs and the scenario driver use the same rectangle to click by position.

#include <memory>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Layout rectangle of one UI element in reference-canvas units.
class RectLayout : public Component {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<RectLayout>& t);
  /// Width of the reference canvas.
  static constexpr float kCanvasWidth = 1280;
  /// Height of the reference canvas.
  static constexpr float kCanvasHeight = 720;

  /// An empty rectangle at the top-left corner.
  RectLayout() = default;
  /// A rectangle at (x, y) of the given size.
  RectLayout(float x, float y, float width, float height) {
    setPosition({x, y});
    setSize({width, height});
  }
  /// Copies the rectangle.
  RectLayout(const RectLayout& other) = default;
  /// Top-left corner.
  Vec2 position() const { return position_; }
  /// Sets the top-left corner.
  void setPosition(Vec2 position) { position_ = position; }
  /// Width and height.
  Vec2 size() const { return size_; }
  /// Sets the size; a negative extent is logged and reads as 0.
  void setSize(Vec2 size) {
    if (size.x < 0 || size.y < 0) {
      log("RectLayout '" + name() + "': negative size read as 0");
      size = {size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y};
    }
    size_ = size;
  }
  /// Left edge.
  float x() const { return position_.x; }
  /// Sets the left edge.
  void setX(float x) { position_.x = x; }
  /// Top edge.
  float y() const { return position_.y; }
  /// Sets the top edge.
  void setY(float y) { position_.y = y; }
  /// Width.
  float width() const { return size_.x; }
  /// Sets the width (negative: logged, 0).
  void setWidth(float width) { setSize({width, size_.y}); }
  /// Height.
  float height() const { return size_.y; }
  /// Sets the height (negative: logged, 0).
  void setHeight(float height) { setSize({size_.x, height}); }

  /// True when `canvasPoint` lies inside: left and top edges included, right and bottom edges
  /// excluded, so neighbouring elements never both take a click on their shared edge.
  bool contains(Vec2 canvasPoint) const {
    return canvasPoint.x >= position_.x && canvasPoint.x < position_.x + size_.x &&
           canvasPoint.y >= position_.y && canvasPoint.y < position_.y + size_.y;
  }

 private:
  Vec2 position_;
  Vec2 size_;
};

}  // namespace engine
