#pragma once
// Registration of the weapon launcher module (launchers, projectiles, rays, object pools and the
// damage record) with the type registry, together with the shooter and enemy movement modules
// that use it. Called at start-up (after the engine's and the platform's types) and by test
// fixtures.

namespace platform {

/// Registers "DamagePack", "Launcher", "ObjectPool", "Poolable", "Projectile",
/// "WeaponLauncher", then the shooter types (`registerShooterTypes`) and "EnemyWalker"
/// (`registerAiTypes`).
void registerWeaponTypes();

}  // namespace platform
