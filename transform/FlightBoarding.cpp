/*
 * Switches a parked helicopter over to flight when the player enters the trigger. Enabling the
 * panel and the controller is all or nothing, while the camera and button changes follow even if
 * that part was skipped.
 */
#include "transform/FlightBoarding.h"

#include "engine/reflect/TypeRegistry.h"
#include "transform/ControlPanel.h"
#include "transform/HelicopterController.h"

namespace game {

void FlightBoarding::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (engine::GameObject* helicopter = steps_.get(*this, &FlightBoarding::Helicopter)) {
    auto* controller = helicopter->getComponent<HelicopterController>();
    auto* panel = helicopter->getComponent<ControlPanel>();
    // Both are required before either is enabled: a controller without its panel would have no
    // source of flight keys.
    if (controller == nullptr || panel == nullptr) {
      steps_.logOnce("flight",
                     "the boarded helicopter has no flight controller or control "
                     "panel; it stays parked");
    } else {
      panel->setEnabled(true);
      controller->setEnabled(true);
    }
  }
  steps_.setActive(*this, &FlightBoarding::FlightCamera, true);
  steps_.setActive(*this, &FlightBoarding::FormButtons, false);
}

void FlightBoarding::registerType(engine::TypeBuilder<FlightBoarding>& t) {
  t.field("Helicopter", &FlightBoarding::Helicopter);
  t.field("FlightCamera", &FlightBoarding::FlightCamera);
  t.field("FormButtons", &FlightBoarding::FormButtons);
}

}  // namespace game
