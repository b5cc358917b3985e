#pragma once
// The game's steps in the effects package (`platform::MovingEffect`, `RaycastCollisionEffect`,
// `ForceSphereEffect`), installed once with the combat types:
//  - a moving effect, at the start of each frame's move, clears "Attack", "GreenAttack",
//    "IceAttack", "PinkAttack" and "RedAttack" of the live `ParticleEffect`; on each hit of an
//    "Enemy" collider it logs the tag and runs the enemy death step;
//  - a ray-cast effect, at the start of each update, clears "PinkAttack";
//  - a force sphere, for each collider with a body inside it, clears "IceAttack" and
//    "GreenAttack", then runs the death step for an "Enemy" collider.
// Without a live `ParticleEffect` (a robot with `ParticalController`) the clearing is skipped and
// the rest still runs.
//
// The death step (`killTouched`) acts on the `DamageManager` on the touched collider's object or
// its parents, else on the registered one (`DamageManager::_instance`), so touching one enemy
// never kills another. A destructible prop's collider (it carries `vDestructibleCollider`) is not
// an enemy. An enemy that is already dying (taken out of play or being destroyed) is not killed
// again, so a sphere that holds an enemy for several ticks pays its cash and counts the mission
// down once. With no enemy to act on it logs one line and does nothing.

#include <string_view>

#include "engine/physics/Collider.h"

namespace game {

/// The effect hooks of the attacks.
class AttackEffectHooks {
 public:
  /// Sets the three effect behaviours' hooks.
  static void install();
  /// Clears one bool of the live `ParticleEffect`; nothing without one.
  static void clearParameter(std::string_view name);
  /// The enemy death step for a touched "Enemy" collider; `by` names the effect in the log.
  /// True when an enemy died.
  static bool killTouched(const engine::Collider& touched, std::string_view by);
};

}  // namespace game
