/*
 * Fills the type registry with the behaviours of this directory, pairing a name string with the
 * class's own `registerType` function. That function then describes the class's fields and
 * operations to the builder it is handed. Calls run top to bottom, and a type that others name
 * goes in ahead of them. A new behaviour needs its header included above and an `add` call below
 * before content can reach it by name.
 */
#include "transform/TransformTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "transform/CameraRotator.h"
#include "transform/ControlPanel.h"
#include "transform/Controllers.h"
#include "transform/DriveVehicle.h"
#include "transform/DroneEnemyHandler.h"
#include "transform/FanRotatoe.h"
#include "transform/FlightBoarding.h"
#include "transform/FollowBehaviour.h"
#include "transform/FollowTargetCamera.h"
#include "transform/HeliRotorController.h"
#include "transform/HelicopterController.h"
#include "transform/Helicpter.h"
#include "transform/Map.h"
#include "transform/Rotator.h"
#include "transform/SiitingCar.h"
#include "transform/SpiderMap.h"
#include "transform/SpiderRun.h"
#include "transform/Sun.h"
#include "transform/TouchKeyButton.h"
#include "transform/TyreRotate.h"
#include "transform/UIGameController.h"

namespace game {

void registerTransformTypes() {
  // Held by reference, so the calls below fill the registry itself and not a copy.
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  // Content finds the type by this string, so its spelling must stay even if the class is renamed.
  r.add<SiitingCar>("SiitingCar", &SiitingCar::registerType);
  r.add<DriveVehicle>("DriveVehicle", &DriveVehicle::registerType);
  r.add<Helicpter>("Helicpter", &Helicpter::registerType);
  r.add<FlightBoarding>("FlightBoarding", &FlightBoarding::registerType);
  // Map before SpiderMap: SpiderMap names it as its base.
  r.add<Map>("Map", &Map::registerType);
  r.add<SpiderMap>("SpiderMap", &SpiderMap::registerType);
  r.add<SpiderRun>("SpiderRun", &SpiderRun::registerType);
  r.add<Controllers>("Controllers", &Controllers::registerType);
  // Flight: the rotor spinner, the key source, the readout and the camera before the controller
  // that names them.
  r.add<HeliRotorController>("HeliRotorController", &HeliRotorController::registerType);
  r.add<ControlPanel>("ControlPanel", &ControlPanel::registerType);
  r.add<UIGameController>("UIGameController", &UIGameController::registerType);
  r.add<TouchKeyButton>("TouchKeyButton", &TouchKeyButton::registerType);
  r.add<FollowTargetCamera>("FollowTargetCamera", &FollowTargetCamera::registerType);
  // A type that the controller comes to name belongs above this line.
  r.add<HelicopterController>("HelicopterController", &HelicopterController::registerType);
  // Drones and moving props.
  r.add<FollowBehaviour>("FollowBehaviour", &FollowBehaviour::registerType);
  // Its two spinner handles name `HeliRotorController`, already added in the flight group.
  r.add<TyreRotate>("TyreRotate", &TyreRotate::registerType);
  r.add<FanRotatoe>("FanRotatoe", &FanRotatoe::registerType);
  r.add<Rotator>("Rotator", &Rotator::registerType);
  r.add<CameraRotator>("CameraRotator", &CameraRotator::registerType);
  // For example, the name "Sun" leads to `Sun::registerType`, which adds the field `NightSky`.
  r.add<Sun>("Sun", &Sun::registerType);
  r.add<DroneEnemyHandler>("DroneEnemyHandler", &DroneEnemyHandler::registerType);
}

}  // namespace game
