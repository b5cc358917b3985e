#include "play/CarDelievry.h"

#include <string>

#include "engine/Log.h"
#include "play/GameManager.h"
#include "transform/SiitingCar.h"

namespace game {

namespace {

void setActive(const engine::Handle<engine::GameObject>& object, bool active, const char* field) {
  if (engine::GameObject* o = object.get())
    o->setActive(active);
  else
    engine::log(std::string("CarDelievry: '") + field + "' is not set; skipped");
}

}  // namespace

void CarDelievry::onFirstFrame() {
  setActive(CharacterList, false, "CharacterList");
  setActive(tpscam, false, "tpscam");
  setActive(drv, true, "drv");
  if (SiitingCar* controller = SiitingCar::instance.get())
    setActive(controller->drvcam, true, "drvcam of the transformation controller");
  else
    engine::log("CarDelievry: no transformation controller; the car camera stays as it is");
}

void CarDelievry::onTriggerEnter(engine::Collider& other) {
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
