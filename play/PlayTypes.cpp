#include "play/PlayTypes.h"

#include "engine/TypeRegistry.h"
#include "play/GameManager.h"
#include "play/LevelManager.h"
#include "play/Loading.h"
#include "play/PlayerDeathHook.h"
#include "play/ScoreManager.h"

namespace game {

void registerPlayTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<GameManager>("GameManager", &GameManager::registerType);
  r.add<LevelManager>("LevelManager", &LevelManager::registerType);
  r.add<ScoreManager>("ScoreManager", &ScoreManager::registerType);
  r.add<Loading>("Loading", &Loading::registerType);
  r.add<PlayerDeathHook>("PlayerDeathHook", &PlayerDeathHook::registerType);
}

}  // namespace game
