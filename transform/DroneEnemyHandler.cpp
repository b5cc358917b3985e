/*
 * Makes the drone reference available to the type registry and adds no per-frame work.
 */
#include "transform/DroneEnemyHandler.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

void DroneEnemyHandler::registerType(engine::TypeBuilder<DroneEnemyHandler>& t) {
  t.field("Drone", &DroneEnemyHandler::Drone);
}

}  // namespace game
