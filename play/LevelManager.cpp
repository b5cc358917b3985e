/*
 * Decides once which level content is active, from the stored level or the test level. Level
 * numbers count from 1 and indices from 0, so level 3 is entry 2.
 */
#include "play/LevelManager.h"

#include <cstddef>
#include <string>

#include "core/Preferences.h"
#include "engine/Log.h"

namespace game {

void LevelManager::setLevelActive(std::size_t index, bool active) {
  if (engine::GameObject* object = Levels[index].get())
    object->setActive(active);
  else
    steps_.logEntryNotSet(*this, &LevelManager::Levels, index, "its content is skipped");
}

void LevelManager::onFirstFrame() {
  engine::log(".........Levels LEngth " + std::to_string(Levels.size()));
  Preferences& progress = Preferences::Instance();
  if (isTesting) {
    // Stored before the range check, so later readers of the current level get the test level even
    // when it has no content here.
    progress.setLevel(TestLevel);
    if (TestLevel < 1 || static_cast<std::size_t>(TestLevel) > Levels.size()) {
      engine::log("LevelManager: test level " + std::to_string(TestLevel) + " is not in 1.." +
                  std::to_string(Levels.size()) + "; no level content is activated");
      return;
    }
    // The other entries keep the state they have in the scene.
    const std::size_t index = static_cast<std::size_t>(TestLevel - 1);
    setLevelActive(index, true);
    return;
  }
  // A stored level outside the list matches no entry, so all set entries go inactive: with 5
  // entries, level 6 leaves nothing on.
  const int level = progress.getLevel();
  for (std::size_t i = 0; i < Levels.size(); ++i)
    setLevelActive(i, static_cast<std::size_t>(level) == i + 1);
}

void LevelManager::registerType(engine::TypeBuilder<LevelManager>& t) {
  t.field("Levels", &LevelManager::Levels);
  t.field("isTesting", &LevelManager::isTesting);
  t.field("TestLevel", &LevelManager::TestLevel);
}

}  // namespace game
