#pragma once
// A checkpoint objective: the level is complete when the player enters its trigger volume.
// Content places it on a trigger volume of the level content; colliders with another tag are
// ignored. It keeps no state: every entry reports again.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Completes the level when the player enters.
class CheckpointComplete : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields).
  static void registerType(engine::TypeBuilder<CheckpointComplete>& t);

  /// A trigger with nothing to configure.
  CheckpointComplete() = default;
  /// Copies the behaviour's enabled flag.
  CheckpointComplete(const CheckpointComplete& other) = default;

 protected:
  /// A "Player" collider: `GameManager::instance->LevelComplete()`.
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
