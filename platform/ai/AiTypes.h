#pragma once
// Registration of the enemy movement module with the type registry; `registerWeaponTypes` calls
// it after the weapon classes it refers to.

namespace platform {

/// Registers "EnemyWalker".
void registerAiTypes();

}  // namespace platform
