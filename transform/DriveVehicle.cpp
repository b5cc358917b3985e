/*
 * Ties the get-in button and the car's controller to the player's presence in the trigger.
 * `onFirstFrame` sets the parked state, `onTriggerEnter` passes the car on through
 * `SiitingCar::instance`, and `onTriggerExit` returns to the parked state. Nothing here enables
 * the car controller; entering only records which car is at hand.
 */
#include "transform/DriveVehicle.h"

#include <string>

#include "engine/Log.h"
#include "platform/car/CarController.h"
#include "transform/SiitingCar.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";
}  // namespace

void DriveVehicle::onFirstFrame() {
  Instance = this;
  // Parking at the start covers a car whose controller is enabled in the scene, before any player
  // has come near it.
  park();
  steps_.setActive(*this, &DriveVehicle::button, false);
  steps_.setActive(*this, &DriveVehicle::Caroutbutton, false);
}

void DriveVehicle::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  steps_.setActive(*this, &DriveVehicle::button, true);
  // The button is already shown by now, so a scene without a `SiitingCar` loses only the recording
  // of the car.
  if (SiitingCar* controller = SiitingCar::instance.get())
    controller->currentCar = car;
  else
    steps_.logOnce("SiitingCar.instance",
                   "no SiitingCar in the scene; the car at hand is not recorded");
  engine::log("CollisionName" + other.gameObject().name());
}

void DriveVehicle::onTriggerExit(engine::Collider& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  // The on-foot rig hidden on getting in (or any "Player" collider switched off) has not walked
  // away: parking the car then would take the car from under the robot that just got in.
  if (!other.isPresent()) return;
  park();
  steps_.setActive(*this, &DriveVehicle::button, false);
}

void DriveVehicle::park() {
  engine::GameObject* street = steps_.get(*this, &DriveVehicle::car);
  // With no car there is nothing to disable, and the callers still go on to set their buttons.
  if (!street) return;
  if (auto* controller = street->getComponent<platform::CarController>())
    controller->setEnabled(false);
  else
    steps_.logOnce("car:CarController", "street car '" + street->path() +
                                            "' has no CarController; there is nothing to park");
}

void DriveVehicle::registerType(engine::TypeBuilder<DriveVehicle>& t) {
  t.staticField("Instance", &DriveVehicle::Instance);
  t.published(&DriveVehicle::Instance);
  t.field("car", &DriveVehicle::car);
  t.field("button", &DriveVehicle::button);
  t.field("AimCanvas", &DriveVehicle::AimCanvas);
  t.field("Caroutbutton", &DriveVehicle::Caroutbutton);
}

}  // namespace game
