#pragma once
// The level content switch of the gameplay scene: on its first frame it activates the content
// object of the level being played (its mission, enemies and objectives) and deactivates the
// others; in testing mode it forces a level instead. Content sets the fields; the game manager's
// Next button reads the number of `Levels` as the cap of the unlocked levels.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Activates the content of the current level once, when the gameplay scene starts.
class LevelManager : public engine::Behaviour {
 public:
  /// Registers `Levels`, `isTesting` and `TestLevel`.
  static void registerType(engine::TypeBuilder<LevelManager>& t);

  /// A switch whose levels content sets.
  LevelManager() = default;
  /// Copies the level list and the testing settings.
  LevelManager(const LevelManager& other) = default;
  /// Content of level 1, 2, ... at index 0, 1, ...
  std::vector<engine::Handle<engine::GameObject>> Levels;
  /// Testing mode: `TestLevel` is stored as the current level and its content activated.
  bool isTesting = false;
  /// The level forced in testing mode (1-based).
  int TestLevel = 0;

 protected:
  /// Switches the level content (see the class comment).
  void onFirstFrame() override;

 private:
  /// Sets the active flag of `Levels[index]`; an unset entry is logged once and skipped.
  void setLevelActive(std::size_t index, bool active);

  SceneSteps steps_{"LevelManager"};
};

}  // namespace game
