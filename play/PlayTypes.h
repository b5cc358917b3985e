#pragma once
// Registers the level-play classes with the type registry, under the names content files and
// scenario scripts use. The application calls it at start-up after the core services' types;
// tests call it in their fixtures.

namespace game {

/// Registers the level's life (GameManager, LevelManager, ScoreManager, Loading,
/// PlayerDeathHook), missions and enemies (MissionAI, Mission, EnemiesSpawner, DamageManager,
/// EnemyDestroyer, vCashPickup, Levefour) and the objective zones.
void registerPlayTypes();

}  // namespace game
