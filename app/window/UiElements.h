#pragma once
// The UI elements of the loaded scenes in draw order, with their rectangles on the reference
// canvas: every object active in the hierarchy that has a live `Image`, `Text`, `Button`,
// `Slider` or `Scrollbar` and a rectangle (its own `RectLayout`, or else the nearest parent's, so
// a caption without a layout of its own sits on its button). Order is hierarchy order, active
// scene first, then the persistent one: parents before children, later siblings after (on top).
// The UI renderer draws the list; the input mapper hit-tests it. Pointers in the list are valid
// until the runtime runs again, so collect right before use.
//
// Hit test: the pointer targets the topmost element under it that takes the pointer: a live,
// interactable button, or a live slider or scroll bar. Other elements do not block it.

#include <vector>

#include "engine/Math.h"

namespace engine {
class Runtime;
class GameObject;
class Image;
class Text;
class Button;
class Slider;
class Scrollbar;
}  // namespace engine

namespace app {

/// One UI element of a frame.
struct UiElement {
  /// The element's object.
  engine::GameObject* object = nullptr;
  /// Top-left corner and size on the reference canvas.
  engine::Vec2 position, size;
  /// Set inside a button that is not interactable (drawn greyed).
  bool greyed = false;
  /// The element's live image (null when absent or not live); likewise for the others.
  engine::Image* image = nullptr;
  /// Live text.
  engine::Text* text = nullptr;
  /// Live button.
  engine::Button* button = nullptr;
  /// Live slider.
  engine::Slider* slider = nullptr;
  /// Live scroll bar.
  engine::Scrollbar* scrollbar = nullptr;

  /// True when `canvasPoint` is inside (left and top edges in, right and bottom out).
  bool contains(engine::Vec2 canvasPoint) const;
  /// True for an element the pointer can use (interactable button, slider, scroll bar).
  bool takesPointer() const;
};

/// The UI elements of a frame and the pointer hit test.
class UiElements {
 public:
  /// Re-reads the elements from the runtime's loaded scenes.
  void collect(engine::Runtime& runtime);
  /// The elements in draw order.
  const std::vector<UiElement>& elements() const { return elements_; }
  /// The topmost element at `canvasPoint` that takes the pointer, or null.
  const UiElement* pointerTargetAt(engine::Vec2 canvasPoint) const;

 private:
  struct Rect {
    engine::Vec2 position, size;
  };
  void visit(engine::GameObject& object, const Rect* inherited, bool greyed);

  std::vector<UiElement> elements_;
};

}  // namespace app
