#include "app/Registration.h"

#include "app/Probe.h"
#include "app/ScenarioServices.h"
#include "core/CoreTypes.h"
#include "engine/EngineTypes.h"
#include "engine/Physics.h"
#include "engine/TypeRegistry.h"
#include "frontend/FrontendTypes.h"
#include "platform/PlatformCommands.h"
#include "platform/PlatformTypes.h"
#include "platform/car/CarTypes.h"
#include "play/PlayTypes.h"

namespace app {

void registerAllTypes() {
  // Engine classes first: platform and game classes name engine bases and asset types.
  engine::registerEngineTypes();
  engine::registerPhysicsTypes();
  platform::registerPlatformTypes();
  platform::registerPhysicsPlatformTypes();
  // The game's subsystems, each after those it builds on.
  game::registerCoreTypes();
  game::registerPlayTypes();
  game::registerFrontendTypes();
  engine::TypeRegistry::get().add<Probe>("Probe", &Probe::registerType);
}

void registerScenarioServices(ScenarioServices& services) {
  for (const platform::PlatformCommand& command : platform::platformCommands())
    services.add(command.name, command.handler);
  // Still to come: `clock` (the daily calendar's wall clock) and `random-seed`.
}

}  // namespace app
