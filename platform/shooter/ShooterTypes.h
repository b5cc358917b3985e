#pragma once
// Registration of the third-person shooter module (controller, display, damage record) with the
// type registry; `registerWeaponTypes` calls it, so the record is known before the classes whose
// operations take it.

namespace platform {

/// Registers "ShooterDamage", "ShooterHud", "ShooterController" and "ShooterManager".
void registerShooterTypes();

}  // namespace platform
