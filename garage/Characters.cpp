/*
 * Carries the garage's choice into play through two independent paths. Enabling points the minimap
 * and camera at entry 0 of `Characterlist`, and the first frame turns the stored selection into
 * `index` and uses it to pick a material and a texture. The model is the same whichever robot was
 * chosen; only its look changes. Missing references are logged and skipped, so one gap does not
 * stop the remaining dressing steps.
 */
#include "garage/Characters.h"

#include <string>

#include "core/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Renderer.h"
#include "platform/camera/ThirdPersonCamera.h"

namespace game {

int chosenRobot(std::size_t count, SceneSteps& steps, const char* what) {
  const int stored = GameConfiguration::GetIntegerPrefsValue(GameConfiguration::characterSelected);
  // The sign is tested before the cast to unsigned. With 4 entries, a stored 3 is returned, while
  // 4 or -1 falls back to 0. The fallback is also returned for an empty list, so callers must
  // still check the size.
  if (stored >= 0 && static_cast<std::size_t>(stored) < count) return stored;
  // The list name is part of the key, so each list gets its own single log line.
  steps.logOnce(std::string("chosen:") + what,
                "the stored robot " + std::to_string(stored) + " is not in '" + what + "' (" +
                    std::to_string(count) + " entries); robot 0 is used");
  return 0;
}

void Characters::onCreate() {
  // A later instance replaces an earlier one here.
  _instance = this;
}

void Characters::onEnable() {
  if (!gameObject().activeInHierarchy()) return;
  engine::GameObject* robot = Characterlist.empty() ? nullptr : Characterlist[0].get();
  if (!robot) {
    steps_.logEntryNotSet(*this, &Characters::Characterlist, 0,
                          "the camera and the minimap are not pointed at the robot");
    return;
  }
  // The minimap is set before the camera is looked up, so it follows the robot even in a scene
  // without that camera.
  steps_.followOnMinimap(runtime(), robot);
  auto* camera = runtime().findObjectOfType<platform::ThirdPersonCamera>(true);
  if (!camera) {
    steps_.logOnce(":ThirdPersonCamera", "no ThirdPersonCamera in the scene; it does not follow");
    return;
  }
  camera->target = robot;
  engine::log("target name " + camera->target->name());
}

void Characters::onFirstFrame() {
  index = chosenRobot(NumMat.size(), steps_, "NumMat");
  if (engine::GameObject* robot = Characterlist.empty() ? nullptr : Characterlist[0].get())
    robot->setActive(true);
  // `chosenRobot` never returns a negative number, so the cast keeps the value.
  const auto robot = static_cast<std::size_t>(index);
  if (engine::GameObject* body = steps_.get(*this, &Characters::chara)) {
    auto* renderer = body->getComponent<engine::SkinnedMeshRenderer>();
    if (!renderer)
      steps_.logOnce("chara:SkinnedMeshRenderer",
                     "'chara' has no SkinnedMeshRenderer; the body keeps its material");
    else if (robot < NumMat.size())
      renderer->setSharedMaterial(NumMat[robot]);
  }
  // `index` was checked against `NumMat` only, so this list needs its own test: with 5 materials
  // and 3 textures, robot 4 gets its material but no texture.
  if (robot < Textures.size()) {
    if (engine::Material* shared = SText.get())
      shared->setMainTexture(Textures[robot]);
    else
      steps_.logNotSet(*this, &Characters::SText, "no texture follows the robot");
  } else {
    steps_.logEntryNotSet(*this, &Characters::Textures, robot, "'SText' keeps its texture");
  }
  engine::log("Characters: robot " + std::to_string(index));
}

void Characters::registerType(engine::TypeBuilder<Characters>& t) {
  t.field("Characterlist", &Characters::Characterlist);
  t.field("index", &Characters::index);
  t.field("NumMat", &Characters::NumMat);
  t.field("chara", &Characters::chara);
  t.field("Textures", &Characters::Textures);
  t.field("SText", &Characters::SText);
  t.staticField("_instance", &Characters::_instance);
  t.published(&Characters::_instance);
}

}  // namespace game
