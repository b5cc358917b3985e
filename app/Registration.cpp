#include "app/Registration.h"

#include "app/scenario/Probe.h"
#include "combat/CombatTypes.h"
#include "core/CoreTypes.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "frontend/FrontendTypes.h"
#include "garage/GarageTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/car/CarTypes.h"
#include "platform/weapons/WeaponTypes.h"
#include "play/PlayTypes.h"
#include "transform/TransformTypes.h"

namespace app {

void registerAllTypes() {
  // Engine classes first: platform and game classes name engine bases and asset types.
  engine::registerEngineTypes();
  engine::registerPhysicsTypes();
  platform::registerPlatformTypes();
  platform::registerPhysicsPlatformTypes();
  platform::registerWeaponTypes();
  // The game's subsystems, each after those it builds on.
  game::registerCoreTypes();
  game::registerTransformTypes();
  game::registerCombatTypes();
  game::registerPlayTypes();
  game::registerFrontendTypes();
  game::registerGarageTypes();
  engine::TypeRegistry::get().add<Probe>("Probe", &Probe::registerType);
}

}  // namespace app
