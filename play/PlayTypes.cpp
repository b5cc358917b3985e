/*
 * Makes the level-play classes known by name to the shared type registry. Each entry pairs a name
 * with a class and that class's own registerType, which declares the fields and operations to
 * expose, so a field is added in its class and not here. A new play class needs its include and
 * one entry in this list before it can be found by name.
 */
#include "play/PlayTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "play/CarDelievry.h"
#include "play/Checkpoint.h"
#include "play/CheckpointComplete.h"
#include "play/DamageManager.h"
#include "play/Destination.h"
#include "play/EnemiesSpawner.h"
#include "play/EnemyDestroyer.h"
#include "play/GameManager.h"
#include "play/GameOver.h"
#include "play/Levefour.h"
#include "play/LevelComplete.h"
#include "play/LevelManager.h"
#include "play/LevelResult.h"
#include "play/Loading.h"
#include "play/MissionAI.h"
#include "play/MissionFailed.h"
#include "play/PlayerDeathHook.h"
#include "play/ScoreManager.h"
#include "play/StuntsFinishing.h"
#include "play/Waypoint.h"
#include "play/vCashPickup.h"

namespace game {

void registerPlayTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<GameManager>("GameManager", &GameManager::registerType);
  r.add<LevelManager>("LevelManager", &LevelManager::registerType);
  r.add<ScoreManager>("ScoreManager", &ScoreManager::registerType);
  r.add<LevelResult>("LevelResult", &LevelResult::registerType);
  r.add<Loading>("Loading", &Loading::registerType);
  r.add<PlayerDeathHook>("PlayerDeathHook", &PlayerDeathHook::registerType);
  // The one entry whose name differs from its C++ class: lookups use "Mission", so the string has
  // to stay even if MissionType is renamed.
  r.add<MissionType>("Mission", &MissionType::registerType);
  r.add<MissionAI>("MissionAI", &MissionAI::registerType);
  r.add<EnemiesSpawner>("EnemiesSpawner", &EnemiesSpawner::registerType);
  r.add<DamageManager>("DamageManager", &DamageManager::registerType);
  r.add<EnemyDestroyer>("EnemyDestroyer", &EnemyDestroyer::registerType);
  r.add<vCashPickup>("vCashPickup", &vCashPickup::registerType);
  r.add<Levefour>("Levefour", &Levefour::registerType);
  r.add<LevelComplete>("LevelComplete", &LevelComplete::registerType);
  r.add<CheckpointComplete>("CheckpointComplete", &CheckpointComplete::registerType);
  r.add<StuntsFinishing>("StuntsFinishing", &StuntsFinishing::registerType);
  r.add<CarDelievry>("CarDelievry", &CarDelievry::registerType);
  r.add<Destination>("Destination", &Destination::registerType);
  // Its registerType is empty, as is that of StuntsFinishing and Waypoint, but the entry is still
  // what ties the name to the class.
  r.add<MissionFailed>("MissionFailed", &MissionFailed::registerType);
  r.add<GameOver>("GameOver", &GameOver::registerType);
  r.add<Checkpoint>("Checkpoint", &Checkpoint::registerType);
  r.add<Waypoint>("Waypoint", &Waypoint::registerType);
}

}  // namespace game
