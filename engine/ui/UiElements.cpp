/*
 * Flattens the active objects of two scenes into one list in draw order, then answers pointer
 * questions from it. `collect` walks each hierarchy through `visit`, which hands rectangle,
 * greying and sorting order down from parent to child, and then sorts the result. The hit tests
 * read that list backwards, so they depend on an earlier `collect` and return pointers into its
 * storage.
 */
#include "engine/ui/UiElements.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The UI classes a component type may be, as bits (a type may be more than one).
enum : unsigned {
  kCanvas = 1,
  kLayout = 2,
  kImage = 4,
  kText = 8,
  kButton = 16,
  kSlider = 32,
  kScrollbar = 64,
};

// The answer is cached per component type, so it may depend on the class alone. Whether a
// component is live can change at run time and is tested in `takeLive` instead.
unsigned classify(const Component& c) {
  unsigned kind = 0;
  if (dynamic_cast<const Canvas*>(&c)) kind |= kCanvas;
  if (dynamic_cast<const RectLayout*>(&c)) kind |= kLayout;
  if (dynamic_cast<const Image*>(&c)) kind |= kImage;
  if (dynamic_cast<const Text*>(&c)) kind |= kText;
  if (dynamic_cast<const Button*>(&c)) kind |= kButton;
  if (dynamic_cast<const Slider*>(&c)) kind |= kSlider;
  if (dynamic_cast<const Scrollbar*>(&c)) kind |= kScrollbar;
  return kind;
}

/// Sets `slot` to `c` as a T when it is the first live one.
template <class T>
void takeLive(T*& slot, Component& c) {
  if (slot) return;
  if (auto* t = dynamic_cast<T*>(&c); t && t->isActiveAndEnabled()) slot = t;
}

}  // namespace

bool UiElement::contains(Vec2 p) const {
  // The open right and bottom edges keep neighbours apart: x 10 with width 20 covers 10 up to but
  // not including 30, where the next element may begin.
  return p.x >= position.x && p.x < position.x + size.x && p.y >= position.y &&
         p.y < position.y + size.y;
}

Vec2 UiElement::centre() const {
  return position + size * 0.5f;
}

float UiElement::imageAlpha() const {
  if (!image) return 0;
  float alpha = image->alpha();
  if (const Sprite* sprite = image->sprite())
    if (const Texture* texture = sprite->texture()) alpha *= texture->alpha();
  // An image alpha of 0.8 over a texture alpha of 0.5 gives 0.4, or 0.2 when greyed.
  return greyed ? alpha * 0.5f : alpha;
}

bool UiElement::usesPointer() const {
  // The pointers are filled with live components alone, so a slider or scroll bar needs no further
  // test.
  return (button && button->interactable()) || slider || scrollbar;
}

bool UiElement::takesPointer() const {
  return usesPointer() || (image && image->raycastTarget() && imageAlpha() > 0);
}

void UiElements::collect(Runtime& runtime) {
  elements_.clear();
  for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()})
    for (const auto& root : scene->roots()) visit(*root, nullptr, false, 0);
  // Stable by sorting order: ties keep hierarchy order. Done through kept storage, as a
  // stable sort would take a buffer from the heap every frame.
  auto byOrder = [](const UiElement& a, const UiElement& b) {
    return a.sortingOrder < b.sortingOrder;
  };
  if (std::is_sorted(elements_.begin(), elements_.end(), byOrder)) return;
  order_.clear();
  for (std::size_t i = 0; i < elements_.size(); ++i)
    order_.emplace_back(elements_[i].sortingOrder, i);
  // The index breaks ties, which makes the plain sort act as a stable one: orders 1, 0, 1 become
  // (0,1), (1,0), (1,2), so the elements come out as 1, 0, 2.
  std::sort(order_.begin(), order_.end());
  sorted_.clear();
  for (const auto& [order, index] : order_) sorted_.push_back(elements_[index]);
  // Swapping keeps both buffers for the next frame.
  elements_.swap(sorted_);
}

void UiElements::visit(GameObject& object, const Rect* inherited, bool greyed, int sortingOrder) {
  // Leaves out the whole subtree, since the children are visited from here.
  if (!object.activeInHierarchy()) return;
  // One pass over the components finds the first canvas, the first layout and the first live
  // element of each kind.
  const Canvas* canvas = nullptr;
  const RectLayout* layout = nullptr;
  UiElement e;
  for (const auto& component : object.components()) {
    Component& c = *component;
    const unsigned kind = kinds_.of(c, classify);
    if (!kind) continue;
    if ((kind & kCanvas) && !canvas) canvas = dynamic_cast<const Canvas*>(&c);
    if ((kind & kLayout) && !layout) layout = dynamic_cast<const RectLayout*>(&c);
    if (kind & kImage) takeLive(e.image, c);
    if (kind & kText) takeLive(e.text, c);
    if (kind & kButton) takeLive(e.button, c);
    if (kind & kSlider) takeLive(e.slider, c);
    if (kind & kScrollbar) takeLive(e.scrollbar, c);
  }
  // Replaces the inherited order rather than adding to it, and holds for everything below until
  // another canvas is met.
  if (canvas) sortingOrder = canvas->sortingOrder();
  Rect own{};
  const Rect* rect = inherited;
  if (layout) {
    // Taken as it stands, with no parent offset added. `own` lives in this call's frame, which
    // outlasts the recursion that points to it.
    own = {layout->position(), layout->size()};
    rect = &own;
  }
  if (rect) {
    e.object = &object;
    e.position = rect->position;
    e.size = rect->size;
    e.sortingOrder = sortingOrder;
    // Done before the element is stored, so the button's own image is greyed as well. The flag is
    // a by-value parameter: it reaches the descendants but not the siblings.
    if (e.button && !e.button->interactable()) greyed = true;
    e.greyed = greyed;
    if (e.image || e.text || e.button || e.slider || e.scrollbar) elements_.push_back(e);
  }
  // An object without any element still passes its rectangle on. Children are added after their
  // parent and so lie on top of it.
  for (const auto& child : object.children()) visit(*child, rect, greyed, sortingOrder);
}

const UiElement* UiElements::pointerTargetAt(Vec2 canvasPoint) const {
  // The last element drawn is the topmost, hence the reverse walk.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->takesPointer() && it->contains(canvasPoint)) return &*it;
  return nullptr;
}

const UiElement* UiElements::elementOf(const Button& button) const {
  // Compares objects, not button pointers; `visit` adds at most one element per object.
  for (const UiElement& e : elements_)
    if (e.object == &button.gameObject()) return &e;
  return nullptr;
}

const UiElement* UiElements::coverOf(const Button& button) const {
  const UiElement* own = elementOf(button);
  if (!own) return nullptr;
  const UiElement* hit = pointerTargetAt(own->centre());
  // Comparing addresses works because both pointers lead into the same list. A caption on the
  // button takes no pointer and is no cover, while a visible raycast-target image drawn over the
  // centre is. Null also results when nothing at that point takes the pointer.
  return hit && hit != own ? hit : nullptr;
}

}  // namespace engine
