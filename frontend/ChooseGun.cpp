/*
 * Turns the play mode chosen in the menu into active scene content, once, on the first frame. The
 * mode is read through a static getter that works without a live menu panel.
 */
#include "frontend/ChooseGun.h"

#include <string>

#include "frontend/GunSelection.h"
#include "transform/SiitingCar.h"

namespace game {

void ChooseGun::onFirstFrame() {
  // Modes count from 1 and content from 0, so Story (1) activates Modes[0] and HelicopterAttack
  // (3) activates Modes[2].
  switch (static_cast<PlayMode>(GunSelection::getGunIndex())) {
    case PlayMode::Story:
      activateMode(0);
      if (SiitingCar* controller = SiitingCar::instance.get())
        steps_.setActive(*controller, &SiitingCar::drvcam, false);
      else
        steps_.logOnce(":SiitingCar", "no SiitingCar; the car camera stays as it is");
      break;
    case PlayMode::DeathMatch:
      activateMode(1);
      break;
    case PlayMode::HelicopterAttack:
      activateMode(2);
      break;
    default:
      break;
  }
}

void ChooseGun::activateMode(std::size_t index) {
  // The name, such as "Modes[1]", only labels the log lines.
  const std::string field = "Modes[" + std::to_string(index) + "]";
  if (index >= Modes.size()) {
    steps_.logNotSet(field, "that mode's content is not shown");
    return;
  }
  steps_.setActive(Modes[index], true, field);
}

void ChooseGun::registerType(engine::TypeBuilder<ChooseGun>& t) {
  t.field("Modes", &ChooseGun::Modes);
}

}  // namespace game
