#pragma once
// The story level selection of the main menu. When it starts it opens the level buttons the
// stored progress has unlocked (every one in a development build) and locks the rest behind their
// "_lock" child; choosing a level stores it as the level to play and shows its objective; the
// objective's OK enables `play`, whose `Level` starts the level through "Loading" after an
// interstitial. Content wires the level buttons to `PressLevel(N)`, OK to `Ok`, `play` to `Level`.

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// Level buttons unlocked by the stored progress, the chosen level's objective and its start.
class LevelSelection : public engine::Behaviour {
 public:
  /// Registers the fields and the operations.
  static void registerType(engine::TypeBuilder<LevelSelection>& t);

  /// Name of the child of a level button that is shown while the level is locked.
  static constexpr const char* kLockChild = "_lock";

  /// A selection whose references content sets.
  LevelSelection() = default;
  /// Copies the references and texts.
  LevelSelection(const LevelSelection& other) = default;
  /// One button per level in level order (index 0 is level 1), each with a "_lock" child.
  std::vector<engine::Handle<engine::Button>> Levels;
  /// Objective text per level (index 0 is level 1).
  std::vector<std::string> LevelsObjective;
  /// Shows the chosen level's objective.
  engine::Handle<engine::Text> Missions;
  /// The panel that holds `Missions`.
  engine::Handle<engine::GameObject> objectivepanel;
  /// Starts the chosen level; not interactable until the objective is acknowledged.
  engine::Handle<engine::Button> play;

  /// Chooses level `levelNo` (1-based): stores it, shows its objective (levels 1..11) and plays
  /// the menu click.
  void PressLevel(int levelNo);
  /// Makes `play` interactable.
  void Ok();
  /// Starts the chosen level: an interstitial, then "Loading" half a second later.
  void Level();

 protected:
  /// Unlocks every level in a development build, then locks and opens the level buttons.
  void onFirstFrame() override;

 private:
  engine::Sequence loadAfterDelay();
  /// Shows the objective of level `levelNo` when it has one.
  void showObjective(int levelNo);
};

}  // namespace game
