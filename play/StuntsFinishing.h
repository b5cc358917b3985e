#pragma once
// The finish of a stunt course: the level is complete when the player enters its trigger volume.
// Content places it on a trigger volume of the level content; colliders with another tag are
// ignored. It keeps no state: every entry reports again.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Completes the stunt level when the player enters.
class StuntsFinishing : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields).
  static void registerType(engine::TypeBuilder<StuntsFinishing>& t);

  /// A trigger with nothing to configure.
  StuntsFinishing() = default;
  /// Copies the behaviour's enabled flag.
  StuntsFinishing(const StuntsFinishing& other) = default;

 protected:
  /// A "Player" collider: `GameManager::instance->LevelComplete()`.
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
