/*
 * Switches the scene from walking to flying when the player enters the trigger, by showing and
 * hiding objects and retargeting the minimap.
 */
#include "transform/Helicpter.h"

#include "transform/SiitingCar.h"

namespace game {

void Helicpter::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  steps_.setActive(*this, &Helicpter::tpad2, true);
  steps_.setActive(*this, &Helicpter::AimCanvas, false);
  // The robot and its camera belong to another component, so without it the remaining steps still
  // run.
  if (SiitingCar* controller = SiitingCar::instance.get()) {
    steps_.setActive(*controller, &SiitingCar::tpscam, false);
    steps_.setActive(*controller, &SiitingCar::characters, false);
  } else {
    steps_.logOnce("SiitingCar.instance",
                   "no SiitingCar in the scene; the robot and its camera stay as they are");
  }
  steps_.setActive(*this, &Helicpter::walkcanvas, false);
  // With no helicopter set, the minimap keeps its present target.
  if (engine::GameObject* helicopter = steps_.get(*this, &Helicpter::Helicop))
    steps_.followOnMinimap(runtime(), helicopter);
}

void Helicpter::registerType(engine::TypeBuilder<Helicpter>& t) {
  t.field("AimCanvas", &Helicpter::AimCanvas);
  t.field("tpad2", &Helicpter::tpad2);
  t.field("walkcanvas", &Helicpter::walkcanvas);
  t.field("Helicop", &Helicpter::Helicop);
}

}  // namespace game
