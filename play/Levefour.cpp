/*
 * Runs a one-shot sequence from the first frame that waits, then turns one camera off and another
 * on.
 */
#include "play/Levefour.h"

#include "engine/Log.h"
#include "transform/SiitingCar.h"

namespace game {

void Levefour::onFirstFrame() {
  start(switchCamera());
}

engine::Sequence Levefour::switchCamera() {
  co_await engine::wait(kSwitchDelay);
  steps_.setActive(*this, &Levefour::Maincamera, false, "skipped");
  // Looked up after the wait, so a controller published during the delay is still found.
  SiitingCar* controller = SiitingCar::instance.get();
  if (engine::GameObject* carCamera = controller ? controller->drvcam.get() : nullptr)
    carCamera->setActive(true);
  else
    engine::log("Levefour: no transformation controller or car camera; the car camera stays off");
}

void Levefour::registerType(engine::TypeBuilder<Levefour>& t) {
  t.field("Maincamera", &Levefour::Maincamera);
}

}  // namespace game
