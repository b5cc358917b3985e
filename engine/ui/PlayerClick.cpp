#include "engine/ui/PlayerClick.h"

#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace app {

namespace {

/// The first component of `type` in hierarchy order on an object active in the hierarchy, else on
/// any object, as a script's `Type` finds it.
engine::Component* firstLive(engine::Runtime& runtime, const engine::TypeInfo& type) {
  engine::Component* active = nullptr;
  engine::Component* any = nullptr;
  runtime.forEachObject([&](engine::GameObject& o) {
    for (const auto& c : o.components()) {
      const engine::TypeInfo* t = engine::TypeRegistry::get().typeOf(*c);
      if (!t || !t->isA(type)) continue;
      if (!any) any = c.get();
      if (!active && o.activeInHierarchy()) active = c.get();
    }
  });
  return active ? active : any;
}

}  // namespace

std::optional<std::string> whyNotPressable(const engine::Button& button, const UiElements& ui) {
  const engine::GameObject& object = button.gameObject();
  if (!object.activeInHierarchy()) return object.path() + " is not active in the hierarchy";
  if (!button.enabled()) return "its Button is disabled";
  if (!button.interactable()) return "its Button is not interactable";
  if (const UiElement* cover = ui.coverOf(button))
    return object.path() + " is covered by " + cover->object->path() +
           ", which takes a press at its centre";
  return std::nullopt;
}

std::optional<std::string> clickAsPlayer(engine::GameObject& object, engine::Button* button) {
  if (!button) button = object.getComponent<engine::Button>();
  if (!button) return object.path() + " has no Button";
  UiElements ui;
  ui.collect(object.runtime());
  if (auto refused = whyNotPressable(*button, ui)) return refused;
  button->pointerPress();
  button->pointerRelease();
  button->click();
  return std::nullopt;
}

engine::GameObject* fieldObject(engine::Runtime& runtime, std::string_view owner,
                                std::string_view field) {
  const engine::TypeInfo* type = engine::TypeRegistry::get().find(owner);
  if (!type || !type->isComponent) return nullptr;
  engine::Component* self =
      type->instance ? static_cast<engine::Component*>(type->instance()) : nullptr;
  if (!self) self = firstLive(runtime, *type);
  if (!self) return nullptr;
  const engine::FieldInfo* info = type->scriptField(field);
  if (!info) return nullptr;
  engine::Object* ref = info->get(self).asRef();
  if (auto* component = dynamic_cast<engine::Component*>(ref))
    return component->attached() ? &component->gameObject() : nullptr;
  return dynamic_cast<engine::GameObject*>(ref);
}

bool pressable(const engine::Button& button) {
  return button.gameObject().activeInHierarchy() && button.enabled() && button.interactable();
}

engine::Button* findWiredButton(engine::Runtime& runtime, std::string_view operation,
                                std::optional<int> intArgument) {
  std::vector<engine::Button*> buttons;
  for (const auto& root : runtime.activeScene().roots())
    root->getComponentsInChildren<engine::Button>(buttons);
  auto calls = [&](const std::vector<engine::ButtonCall>& list) {
    for (const engine::ButtonCall& call : list)
      if (call.operation == operation && (!intArgument || call.intArgument == *intArgument))
        return true;
    return false;
  };
  UiElements ui;
  bool collected = false;
  for (engine::Button* b : buttons) {
    if (!pressable(*b) || !(calls(b->onClickCalls) || calls(b->onPressCalls))) continue;
    if (!collected) {
      ui.collect(runtime);
      collected = true;
    }
    if (!whyNotPressable(*b, ui)) return b;
  }
  return nullptr;
}

}  // namespace app
