#pragma once
// Registration of the effects package's classes.

namespace platform {

/// Registers EffectLifetime, EffectGrowth, MovingEffect, RaycastCollisionEffect and
/// ForceSphereEffect.
void registerEffectTypes();

}  // namespace platform
