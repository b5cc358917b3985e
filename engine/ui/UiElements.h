#pragma once
// The UI elements of the loaded scenes in draw order, with their rectangles on the reference
// canvas: every object active in the hierarchy that has a live `Image`, `Text`, `Button`,
// `Slider` or `Scrollbar` and a rectangle (its own `RectLayout`, or else the nearest parent's, so
// a caption without a layout of its own sits on its button).
//
// Draw order: by the sorting order of the nearest `Canvas` at or above each element (0 where
// there is none), lowest first; within one order, hierarchy order, active scene first, then the
// persistent one: parents before children, later siblings after (on top). The UI renderer draws
// the list; the window's input mapper and every press as a player (`clickAsPlayer`) hit-test it.
// Pointers in the list are valid until the runtime runs again, so collect right before use. No
// SDL here: the scenario driver uses the same hit test as the window.
//
// Hit test: the pointer stops at the topmost element under it that takes the pointer: a live,
// interactable button, a live slider or scroll bar, or an image marked as a raycast target that
// is not fully transparent (a panel). Other elements let it through. A button is within reach
// when a press at the centre of its rectangle stops at the button itself.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/KindCache.h"

namespace engine {
class Runtime;
class GameObject;
class Image;
class Text;
class Button;
class Slider;
class Scrollbar;

/// One UI element of a frame.
struct UiElement {
  /// The element's object.
  GameObject* object = nullptr;
  /// Top-left corner and size on the reference canvas.
  Vec2 position, size;
  /// Sorting order of the nearest canvas at or above the object (0 without one).
  int sortingOrder = 0;
  /// Set inside a button that is not interactable (drawn greyed).
  bool greyed = false;
  /// The element's live image (null when absent or not live); likewise for the others.
  Image* image = nullptr;
  /// Live text.
  Text* text = nullptr;
  /// Live button.
  Button* button = nullptr;
  /// Live slider.
  Slider* slider = nullptr;
  /// Live scroll bar.
  Scrollbar* scrollbar = nullptr;

  /// True when `canvasPoint` is inside (left and top edges in, right and bottom out).
  bool contains(Vec2 canvasPoint) const;
  /// The centre of the rectangle.
  Vec2 centre() const;
  /// The image's opacity as drawn: its alpha times its sprite texture's, halved when greyed;
  /// 0 without an image.
  float imageAlpha() const;
  /// True for an element the pointer stops at (see the hit test above).
  bool takesPointer() const;
  /// True for a control the pointer uses: an interactable button, a slider or a scroll bar.
  /// A panel takes the pointer without using it.
  bool usesPointer() const;
};

/// The UI elements of a frame and the pointer hit test.
class UiElements {
 public:
  /// Re-reads the elements from the runtime's loaded scenes.
  void collect(Runtime& runtime);
  /// The elements in draw order.
  const std::vector<UiElement>& elements() const { return elements_; }
  /// The topmost element at `canvasPoint` that takes the pointer, or null.
  const UiElement* pointerTargetAt(Vec2 canvasPoint) const;
  /// The element of `button`'s object, or null when it is not drawn (no rectangle, not live).
  const UiElement* elementOf(const Button& button) const;
  /// What a press at the centre of `button` stops at instead of the button: null when it reaches
  /// the button, and for a button that is not drawn (nothing can be over it).
  const UiElement* coverOf(const Button& button) const;

 private:
  struct Rect {
    Vec2 position, size;
  };
  void visit(GameObject& object, const Rect* inherited, bool greyed, int sortingOrder);

  std::vector<UiElement> elements_;
  // Kept from frame to frame: which UI classes each component type is, and the sort's storage.
  KindCache<unsigned> kinds_;
  std::vector<std::pair<int, std::size_t>> order_;
  std::vector<UiElement> sorted_;
};

}  // namespace engine
