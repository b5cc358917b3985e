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
template <class T>
T* live(const GameObject& object) {
  for (const auto& c : object.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}
}  // namespace

bool UiElement::contains(Vec2 p) const {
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
  return greyed ? alpha * 0.5f : alpha;
}

bool UiElement::usesPointer() const {
  return (button && button->interactable()) || slider || scrollbar;
}

bool UiElement::takesPointer() const {
  return usesPointer() || (image && image->raycastTarget() && imageAlpha() > 0);
}

void UiElements::collect(Runtime& runtime) {
  elements_.clear();
  for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()})
    for (const auto& root : scene->roots()) visit(*root, nullptr, false, 0);
  std::stable_sort(elements_.begin(), elements_.end(), [](const UiElement& a, const UiElement& b) {
    return a.sortingOrder < b.sortingOrder;
  });
}

void UiElements::visit(GameObject& object, const Rect* inherited, bool greyed, int sortingOrder) {
  if (!object.activeInHierarchy()) return;
  if (const auto* canvas = object.getComponent<Canvas>()) sortingOrder = canvas->sortingOrder();
  Rect own{};
  const Rect* rect = inherited;
  if (const auto* layout = object.getComponent<RectLayout>()) {
    own = {layout->position(), layout->size()};
    rect = &own;
  }
  if (rect) {
    UiElement e;
    e.object = &object;
    e.position = rect->position;
    e.size = rect->size;
    e.sortingOrder = sortingOrder;
    e.image = live<Image>(object);
    e.text = live<Text>(object);
    e.button = live<Button>(object);
    e.slider = live<Slider>(object);
    e.scrollbar = live<Scrollbar>(object);
    if (e.button && !e.button->interactable()) greyed = true;
    e.greyed = greyed;
    if (e.image || e.text || e.button || e.slider || e.scrollbar) elements_.push_back(e);
  }
  for (const auto& child : object.children()) visit(*child, rect, greyed, sortingOrder);
}

const UiElement* UiElements::pointerTargetAt(Vec2 canvasPoint) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
    if (it->takesPointer() && it->contains(canvasPoint)) return &*it;
  return nullptr;
}

const UiElement* UiElements::elementOf(const Button& button) const {
  for (const UiElement& e : elements_)
    if (e.object == &button.gameObject()) return &e;
  return nullptr;
}

const UiElement* UiElements::coverOf(const Button& button) const {
  const UiElement* own = elementOf(button);
  if (!own) return nullptr;
  const UiElement* hit = pointerTargetAt(own->centre());
  return hit && hit != own ? hit : nullptr;
}

}  // namespace engine
