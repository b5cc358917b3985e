/*
 * Adds the driving, camera and minimap classes to the shared type registry, pairing each name with
 * the class's own `registerType`.
 */
#include "platform/car/CarTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/camera/CarCamera.h"
#include "platform/camera/ChaseView.h"
#include "platform/camera/ThirdPersonCamera.h"
#include "platform/car/CarController.h"
#include "platform/minimap/Minimap.h"

namespace platform {

void registerPhysicsPlatformTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  // The string is the name that content and scripts use, so renaming the C++ class must leave it
  // alone.
  r.add<CarController>("CarController", &CarController::registerType);
  r.add<CarCamera>("CarCamera", &CarCamera::registerType);
  r.add<ChaseView>("ChaseView", &ChaseView::registerType);
  r.add<ThirdPersonCamera>("ThirdPersonCamera", &ThirdPersonCamera::registerType);
  r.add<Minimap>("Minimap", &Minimap::registerType);
}

}  // namespace platform
