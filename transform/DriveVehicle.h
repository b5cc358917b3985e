#pragma once
// The entry trigger of a street car standing in the city. A "Player"-tagged collider entering it
// shows the get-in button and makes its car the transformation controller's `currentCar`;
// leaving it parks the car (controller disabled) and hides the button. The transformation
// controller's `CarSitting` uses the buttons and aiming canvas of the trigger registered last in
// `Instance`, so every trigger of a scene is expected to name the same ones. The physics step
// calls the trigger hooks; content sets the references.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Street-car entry trigger: offers the get-in button and names the car at hand.
class DriveVehicle : public engine::Behaviour {
 public:
  /// Registers the fields and the published instance.
  static void registerType(engine::TypeBuilder<DriveVehicle>& t);
  /// A trigger whose references content sets.
  DriveVehicle() = default;
  /// Copies the references, not the record of logged problems.
  DriveVehicle(const DriveVehicle& other) = default;
  /// The entry trigger that started last; empty once its object is gone.
  static inline engine::Handle<DriveVehicle> Instance;

  /// The street car: a car controller and a rigid body on it; its child 0 is the exit point.
  engine::Handle<engine::GameObject> car;
  /// The get-in button.
  engine::Handle<engine::GameObject> button;
  /// The robot's aiming canvas, hidden when the robot gets in.
  engine::Handle<engine::GameObject> AimCanvas;
  /// The get-out button.
  engine::Handle<engine::GameObject> Caroutbutton;

 protected:
  /// Registers `Instance`, parks the car and hides both buttons.
  void onFirstFrame() override;
  /// A "Player" collider: shows the get-in button and makes `car` the current car.
  void onTriggerEnter(engine::Collider& other) override;
  /// A "Player" collider: parks the car and hides the get-in button.
  void onTriggerExit(engine::Collider& other) override;

 private:
  /// Disables the car controller of `car` (a disabled controller is not driven).
  void park();

  SceneSteps steps_{"DriveVehicle"};
};

}  // namespace game
