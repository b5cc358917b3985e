/*
 * Sets up the driving start by switching three content references and the transformation
 * controller's car camera, then waits for the player to enter the trigger and tells the game
 * manager. The controller and the manager are reached through their static `instance` handles, so
 * either may be absent.
 */
#include "play/CarDelievry.h"

#include <string>

#include "engine/Log.h"
#include "play/GameManager.h"
#include "transform/SiitingCar.h"

namespace game {

void CarDelievry::onFirstFrame() {
  steps_.setActive(*this, &CarDelievry::CharacterList, false, "skipped");
  steps_.setActive(*this, &CarDelievry::tpscam, false, "skipped");
  steps_.setActive(*this, &CarDelievry::drv, true, "skipped");
  if (SiitingCar* controller = SiitingCar::instance.get()) {
    if (engine::GameObject* camera = controller->drvcam.get())
      camera->setActive(true);
    else
      steps_.logNotSet(std::string(SceneSteps::nameOf(*controller, &SiitingCar::drvcam)) +
                           " of the transformation controller",
                       "skipped");
  } else
    engine::log("CarDelievry: no transformation controller; the car camera stays as it is");
}

void CarDelievry::onTriggerEnter(engine::Collider& other) {
  // Nothing here remembers an earlier arrival, so each player entry calls `LevelComplete` while a
  // manager exists.
  if (other.tag() != "Player") return;
  if (GameManager* manager = GameManager::instance.get())
    manager->LevelComplete();
  else
    engine::log("CarDelievry: the player arrived but there is no game manager; nothing happens");
}

void CarDelievry::registerType(engine::TypeBuilder<CarDelievry>& t) {
  t.field("CharacterList", &CarDelievry::CharacterList);
  t.field("tpscam", &CarDelievry::tpscam);
  t.field("drv", &CarDelievry::drv);
}

}  // namespace game
