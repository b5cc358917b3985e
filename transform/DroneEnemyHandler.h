#pragma once
// Names the drone of a level (`Drone`) for the scene; no code reads it.

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Holder of a drone reference.
class DroneEnemyHandler : public engine::Behaviour {
 public:
  /// Registers `Drone`.
  static void registerType(engine::TypeBuilder<DroneEnemyHandler>& t);
  DroneEnemyHandler() = default;
  /// Copies the reference.
  DroneEnemyHandler(const DroneEnemyHandler& other) = default;

  /// The drone.
  engine::Handle<engine::GameObject> Drone;
};

}  // namespace game
