#pragma once
// What boarding a parked helicopter hands over to the pilot: when a "Player"-tagged collider
// enters the boarding trigger, the helicopter's flight controller and its control panel are
// enabled (until then they are off, so the parked craft neither hears the flight keys nor takes
// the minimap) and its follow camera is shown. It sits beside the boarding trigger, which hides
// the robot and brings up the flight controls. The transformation buttons go away too: nothing
// leads back out of a boarded helicopter, and their keys (C is also the engine's down key) would
// otherwise turn the hidden robot into a car under the pilot. Unset references are skipped with
// one log line.

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Hands a parked helicopter's flight over to the player who boards it.
class FlightBoarding : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<FlightBoarding>& t);
  FlightBoarding() = default;
  /// Copies the references, not the record of logged problems.
  FlightBoarding(const FlightBoarding& other) = default;

  /// The parked helicopter: carries the flight controller and control panel to enable.
  engine::Handle<engine::GameObject> Helicopter;
  /// Its follow camera, shown on boarding.
  engine::Handle<engine::GameObject> FlightCamera;
  /// The transformation buttons, hidden on boarding.
  engine::Handle<engine::GameObject> FormButtons;

 protected:
  /// A "Player" collider takes the controls; other tags are ignored.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  SceneSteps steps_{"FlightBoarding"};
};

}  // namespace game
