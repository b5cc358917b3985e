#include "transform/Helicpter.h"

#include "transform/SiitingCar.h"

namespace game {

void Helicpter::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  steps_.setActive(tpad2, true, "tpad2");
  steps_.setActive(AimCanvas, false, "AimCanvas");
  if (SiitingCar* controller = SiitingCar::instance.get()) {
    steps_.setActive(controller->tpscam, false, "SiitingCar.tpscam");
    steps_.setActive(controller->characters, false, "SiitingCar.characters");
  } else {
    steps_.logOnce("SiitingCar.instance",
                   "no SiitingCar in the scene; the robot and its camera stay as they are");
  }
  steps_.setActive(walkcanvas, false, "walkcanvas");
  if (engine::GameObject* helicopter = steps_.get(Helicop, "Helicop"))
    steps_.followOnMinimap(runtime(), helicopter);
}

void Helicpter::registerType(engine::TypeBuilder<Helicpter>& t) {
  t.field("AimCanvas", &Helicpter::AimCanvas);
  t.field("tpad2", &Helicpter::tpad2);
  t.field("walkcanvas", &Helicpter::walkcanvas);
  t.field("Helicop", &Helicpter::Helicop);
}

}  // namespace game
