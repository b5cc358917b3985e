#pragma once
// Registers the level-play classes with the type registry, under the names content files and
// scenario scripts use. The application calls it at start-up after the core services' types;
// tests call it in their fixtures.

namespace game {

/// Registers GameManager, LevelManager, ScoreManager, Loading and PlayerDeathHook.
void registerPlayTypes();

}  // namespace game
