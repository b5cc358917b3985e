#pragma once
// Registration of the attack behaviours and installation of their effect hooks.

namespace game {

/// Registers ParticalController and ParticleEffect and installs `AttackEffectHooks`.
void registerAttackTypes();

}  // namespace game
