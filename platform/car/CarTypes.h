#pragma once
// Registration of the driving and camera classes with the type registry, so content files and
// scenario scripts reach them by the names the game uses. Called once at start-up (after the
// engine's and the physics registration) and by test fixtures.

namespace platform {

/// Registers `CarController`, `CarCamera`, `ChaseView`, `ThirdPersonCamera` and `Minimap`.
void registerPhysicsPlatformTypes();

}  // namespace platform
