#pragma once
// Registration of the destructible damage system (props that break, their hit effects) with the
// type registry. Called by `registerPlatformTypes`.

namespace platform {

/// Registers "Destructible" and "HitEffects".
void registerDestructibleTypes();

}  // namespace platform
