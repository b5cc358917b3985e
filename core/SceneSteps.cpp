/*
 * Turns missing scene references into skipped steps with a single log line each. The steps fetch
 * their object through `get`, which returns null after reporting the field; the report goes
 * through `notSet` to `logOnce`, where the key set `logged_` decides whether a line is written.
 * The minimap and camera lookups report to `logOnce` directly.
 */
#include "core/SceneSteps.h"

#include "engine/Log.h"

namespace game {

// A holder without a registered type arrives with an empty name and is shown like the owner's own
// field. With owner "MainMenuPopUp", type "SiitingCar" and field "tpscam" give
// "SiitingCar.tpscam".
std::string SceneSteps::display(std::string_view typeName, std::string_view field) const {
  if (typeName.empty() || typeName == owner_) return std::string(field);
  return std::string(typeName) + "." + std::string(field);
}

// The key is built from `field`, not from `shown`, and joins field and consequence with a line
// break, so the same field is reported again when the consequence differs. With quoting on,
// `whose` "the game manager's" and `shown` "Levels" make the line start "the game manager's
// 'Levels' is not set; ".
void SceneSteps::notSet(const engine::Component* where, std::string_view field,
                        std::string_view consequence, std::string_view shown,
                        std::string_view whose) {
  if (shown.empty()) shown = field;
  std::string named = wording_.quoted ? "'" + std::string(shown) + "'" : std::string(shown);
  if (!whose.empty()) named = std::string(whose) + " " + named;
  logOnce(where, std::string(field) + "\n" + std::string(consequence),
          named + " is not set; " + std::string(consequence));
}

// The object is not part of the key: two holders reporting the same key through one `SceneSteps`
// produce one line, naming the first.
void SceneSteps::logOnce(const engine::Component* where, std::string_view key,
                         std::string_view what) {
  if (logged_->find(key) != logged_->end()) return;
  logged_->emplace(key);
  std::string prefix = owner_;
  if (wording_.onObject && where && where->attached())
    prefix += " on '" + where->gameObject().path() + "'";
  engine::log(prefix + ": " + std::string(what));
}

void SceneSteps::logOnce(std::string_view key, std::string_view what) {
  logOnce(nullptr, key, what);
}

void SceneSteps::logNotSet(std::string_view field, std::string_view consequence) {
  notSet(nullptr, field, consequence);
}

engine::GameObject* SceneSteps::get(const engine::Handle<engine::GameObject>& object,
                                    std::string_view field) {
  if (engine::GameObject* o = object.get()) return o;
  logNotSet(field);
  return nullptr;
}

void SceneSteps::setActive(const engine::Handle<engine::GameObject>& object, bool active,
                           std::string_view field) {
  if (engine::GameObject* o = get(object, field)) o->setActive(active);
}

void SceneSteps::moveTo(const engine::Handle<engine::GameObject>& what, std::string_view whatField,
                        const engine::Handle<engine::GameObject>& where,
                        std::string_view whereField) {
  // Both lookups run before the test, so two missing references are both reported by the first
  // call.
  engine::GameObject* a = get(what, whatField);
  engine::GameObject* b = get(where, whereField);
  if (a && b) a->transform().setPosition(b->transform().position());
}

engine::Image* SceneSteps::imageOn(engine::GameObject& object, std::string_view field) {
  auto* picture = object.getComponent<engine::Image>();
  if (!picture)
    logOnce(std::string(field) + ":Image",
            std::string("'") + std::string(field) + "' has no Image; its fade is skipped");
  return picture;
}

engine::Image* SceneSteps::image(const engine::Handle<engine::GameObject>& object,
                                 std::string_view field) {
  engine::GameObject* o = get(object, field);
  return o ? imageOn(*o, field) : nullptr;
}

void SceneSteps::fade(const engine::Handle<engine::GameObject>& object, std::string_view field,
                      float alpha, float seconds) {
  if (engine::Image* picture = image(object, field)) picture->crossFadeAlpha(alpha, seconds, true);
}

platform::Minimap* SceneSteps::minimap(engine::Runtime& runtime) {
  auto* map = runtime.findObjectOfType<platform::Minimap>(true);
  if (!map) logOnce(":Minimap", "no Minimap in the scene; the map target is not set");
  return map;
}

void SceneSteps::followOnMinimap(engine::Runtime& runtime, engine::GameObject* target) {
  if (platform::Minimap* map = minimap(runtime)) map->target = target;
}

platform::CarCamera* SceneSteps::carCamera(engine::Runtime& runtime, engine::GameObject* drvcam) {
  platform::CarCamera* camera =
      drvcam ? drvcam->getComponentInChildren<platform::CarCamera>(true) : nullptr;
  // Also reached with a null `drvcam`, which is allowed and goes straight to the scene-wide
  // search.
  if (!camera) camera = runtime.findObjectOfType<platform::CarCamera>(true);
  if (!camera) logOnce(":CarCamera", "no CarCamera in the scene; the camera's car is not set");
  return camera;
}

}  // namespace game
