#pragma once
// Registration of the effects package's classes.

namespace platform {

/// Registers EffectLifetime, MovingEffect, RaycastCollisionEffect and ForceSphereEffect.
void registerEffectTypes();

}  // namespace platform
