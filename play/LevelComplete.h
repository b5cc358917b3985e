#pragma once
// A finish marker of the level content: when the player enters its trigger volume the marker
// stops animating and is no longer drawn (its trigger volume stays), and the level is complete.
// The animator and mesh renderer are those of the marker's object or its nearest parent that has
// one. It keeps no state: every entry reports again.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Hides the marker and completes the level when the player enters.
class LevelComplete : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields).
  static void registerType(engine::TypeBuilder<LevelComplete>& t);

  /// A marker with nothing to configure.
  LevelComplete() = default;
  /// Copies the behaviour's enabled flag.
  LevelComplete(const LevelComplete& other) = default;

 protected:
  /// A "Player" collider: animator and mesh renderer off, then level complete.
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
