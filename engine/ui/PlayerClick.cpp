/*
 * Decides whether a player could press a button and, if so, delivers press, release and click in
 * that order. `whyNotPressable` is the shared test: `clickAsPlayer` returns its reason as the
 * refusal, and `findWiredButton` passes over buttons that have one. It reads a `UiElements` that
 * its caller has collected beforehand. `fieldObject` stands apart, reaching a scene object by
 * class and field name through the type registry.
 */
#include "engine/ui/PlayerClick.h"

#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

/// The first component of `type` in hierarchy order on an object active in the hierarchy, else on
/// any object, as a script's `Type` finds it.
Component* firstLive(Runtime& runtime, const TypeInfo& type) {
  // One walk fills both candidates and each keeps its first match, so an inactive object's
  // component is returned only when no active one was met.
  Component* active = nullptr;
  Component* any = nullptr;
  runtime.forEachObject([&](GameObject& o) {
    for (const auto& c : o.components()) {
      const TypeInfo* t = TypeRegistry::get().typeOf(*c);
      if (!t || !t->isA(type)) continue;
      if (!any) any = c.get();
      if (!active && o.activeInHierarchy()) active = c.get();
    }
  });
  return active ? active : any;
}

}  // namespace

std::optional<std::string> whyNotPressable(const Button& button, const UiElements& ui) {
  // The button's own state is tested before cover, so a button that is both disabled and covered
  // is reported as disabled.
  const GameObject& object = button.gameObject();
  if (!object.activeInHierarchy()) return object.path() + " is not active in the hierarchy";
  if (!button.enabled()) return "its Button is disabled";
  if (!button.interactable()) return "its Button is not interactable";
  if (const UiElement* cover = ui.coverOf(button))
    return object.path() + " is covered by " + cover->object->path() +
           ", which takes a press at its centre";
  return std::nullopt;
}

std::optional<std::string> clickAsPlayer(GameObject& object, Button* button) {
  if (!button) button = object.getComponent<Button>();
  if (!button) return object.path() + " has no Button";
  UiElements ui;
  ui.collect(object.runtime());
  if (auto refused = whyNotPressable(*button, ui)) return refused;
  button->pointerPress();
  button->pointerRelease();
  button->click();
  return std::nullopt;
}

GameObject* fieldObject(Runtime& runtime, std::string_view owner, std::string_view field) {
  const TypeInfo* type = TypeRegistry::get().find(owner);
  if (!type || !type->isComponent) return nullptr;
  Component* self = type->instance ? static_cast<Component*>(type->instance()) : nullptr;
  if (!self) self = firstLive(runtime, *type);
  if (!self) return nullptr;
  const FieldInfo* info = type->scriptField(field);
  if (!info) return nullptr;
  // The field may refer to a component or to an object itself. A component is answered with the
  // object it is attached to, or null when detached; a null reference passes through both casts as
  // null.
  Object* ref = info->get(self).asRef();
  if (auto* component = dynamic_cast<Component*>(ref))
    return component->attached() ? &component->gameObject() : nullptr;
  return dynamic_cast<GameObject*>(ref);
}

bool pressable(const Button& button) {
  return button.gameObject().activeInHierarchy() && button.enabled() && button.interactable();
}

Button* findWiredButton(Runtime& runtime, std::string_view operation,
                        std::optional<int> intArgument) {
  std::vector<Button*> buttons;
  for (const auto& root : runtime.activeScene().roots())
    root->getComponentsInChildren<Button>(buttons);
  auto calls = [&](const std::vector<ButtonCall>& list) {
    for (const ButtonCall& call : list)
      if (call.operation == operation && (!intArgument || call.intArgument == *intArgument))
        return true;
    return false;
  };
  UiElements ui;
  // Collecting the UI waits until a button passes the flag and wiring tests, then serves the rest
  // of the search, so a search without candidates never collects.
  bool collected = false;
  for (Button* b : buttons) {
    if (!pressable(*b) || !(calls(b->onClickCalls) || calls(b->onPressCalls))) continue;
    if (!collected) {
      ui.collect(runtime);
      collected = true;
    }
    if (!whyNotPressable(*b, ui)) return b;
  }
  return nullptr;
}

}  // namespace engine
