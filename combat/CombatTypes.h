#pragma once
// Registration of the combat behaviours (guns, aiming, destructible props, the spider's impact,
// effect ends) with the type registry, so content files and scenario scripts reach them by name.
// Called at start-up after the transformation types, and by test fixtures.

namespace game {

/// Registers "WeaponControll", "WeaponButton", "Aiming", "vDestructible",
/// "vDestructibleCollider", "SpiderDamage" and "DestroyPar".
void registerCombatTypes();

}  // namespace game
