#pragma once
// A failure zone: the game is over when the player enters its trigger volume.
// Content places it on a trigger volume of the level content; colliders with another tag are
// ignored. It keeps no state: every entry reports again.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Ends the game when the player enters.
class MissionFailed : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields).
  static void registerType(engine::TypeBuilder<MissionFailed>& t);

  /// A trigger with nothing to configure.
  MissionFailed() = default;
  /// Copies the behaviour's enabled flag.
  MissionFailed(const MissionFailed& other) = default;

 protected:
  /// A "Player" collider: `GameManager::instance->GameOver()`.
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
