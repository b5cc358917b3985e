#pragma once
// The shooter controller's damage record, registered as "ShooterDamage": what a hit on a
// character or a damage receiver carries (`ShooterController::TakeDamage`, and the game's
// destructible props).

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace platform {

/// One hit of the shooter: damage, who sent it, where it landed.
struct ShooterDamage {
  /// Damage points.
  int damageValue = 0;
  /// The scene object that sent the hit (its transform is the sender's); may be empty.
  engine::Handle<engine::GameObject> sender;
  /// World point of the hit.
  engine::Vec3 hitPosition{};

  /// Registers `damageValue`, `sender` and `hitPosition`.
  static void registerType(engine::TypeBuilder<ShooterDamage>& t);
};

}  // namespace platform
