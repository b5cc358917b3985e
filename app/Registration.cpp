#include "app/Registration.h"

#include "app/scenario/Probe.h"
#include "app/scenario/ScenarioServices.h"
#include "core/CoreTypes.h"
#include "engine/Random.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "frontend/FrontendTypes.h"
#include "platform/PlatformCommands.h"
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
  game::registerPlayTypes();
  game::registerFrontendTypes();
  engine::TypeRegistry::get().add<Probe>("Probe", &Probe::registerType);
}

void registerScenarioServices(ScenarioServices& services) {
  for (const platform::PlatformCommand& command : platform::platformCommands())
    services.add(command.name, command.handler);
  services.add("random-seed",
               [](engine::Runtime&, std::span<const engine::Value> args) -> engine::Status {
                 if (args.size() != 1 || args[0].kind() != engine::Value::Kind::Int)
                   return engine::Status::fail("expected random-seed N");
                 engine::Random::seed(static_cast<std::uint32_t>(args[0].asInt()));
                 return {};
               });
  // Still to come: `clock` (the daily calendar's wall clock).
}

}  // namespace app
