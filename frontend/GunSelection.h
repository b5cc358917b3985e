#pragma once
// The play-mode panel of the main menu. Choosing a mode (`SelectMode`) sets the play mode for the
// rest of the run and leaves for it (the story level selection, "Loading", the stunt levels); the
// gameplay scene's game manager, transformation controller and mode-content switch read it
// through `getGunIndex()`, also after the menu scene (and this panel) is gone. Content sets the
// panel's references; mode buttons call `SelectMode` with the mode number.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

class CanvasMenu;

/// Values of the play mode held in `GunSelection::GunIndex`.
enum class PlayMode : int {
  None = 0,
  Story = 1,
  DeathMatch = 2,
  HelicopterAttack = 3,
  Stunts = 4,
};

/// The registered face of `PlayMode`: its values as the read-only constants of "PlayMode".
struct PlayModeValues {
  /// Registers `None`, `Story`, `DeathMatch`, `HelicopterAttack` and `Stunts`.
  static void registerType(engine::TypeBuilder<PlayModeValues>& t);
};

/// Play-mode panel: holds the chosen mode and publishes it for the rest of the run.
class GunSelection : public engine::Behaviour {
 public:
  /// Registers the fields, the published instance and the operations.
  static void registerType(engine::TypeBuilder<GunSelection>& t);

  /// A panel with no mode chosen.
  GunSelection() = default;
  /// Copies the chosen mode and the references.
  GunSelection(const GunSelection& other) = default;
  /// The published mode panel (the last one shown); empty once its object is gone.
  static inline engine::Handle<GunSelection> instance;

  /// The play mode (a `PlayMode` value); 0 before any choice.
  int GunIndex = 0;
  /// The stunt level panel.
  engine::Handle<engine::GameObject> StuntLevels;
  /// The mode buttons; those at index 2 and 3 carry an animation.
  std::vector<engine::Handle<engine::Button>> ModesButtons;

  /// Stores `gunIndex` as the play mode of this panel and of the run, logs the choice and acts
  /// on it: 1 hides this panel and shows the menu's `storymode`, 2 loads "Loading", 3 asks
  /// for an interstitial and loads "Loading", 4 opens `StuntLevels`.
  void SelectMode(int gunIndex);
  /// Hides this panel and shows the menu's `dailLevelSelection`.
  void Back();
  /// Loads "Loading" (a stunt level's start).
  void OnPlay();
  /// The play mode of the run: the published panel's `GunIndex`, or once that panel is gone the
  /// value it had last; 0 when no panel has been shown.
  static int getGunIndex();

 protected:
  /// Publishes this panel (its `GunIndex`, normally 0, becomes the play mode).
  void onCreate() override;
  /// Publishes this panel again.
  void onFirstFrame() override;
  /// Keeps the play mode of the published panel readable after it is gone.
  void onDestroy() override;

 private:
  void publish();
  /// Shows the menu's panel `panel` (named `field`); skipped with one log line without a menu.
  void showMenuPanel(engine::Handle<engine::GameObject> CanvasMenu::*panel, const char* field);
  /// Enables the animation on the mode button at `index`; logs when there is none.
  void enableButtonAnimation(std::size_t index);

  SceneSteps steps_{"GunSelection"};
  /// The play mode by value, so a gone panel never leaves a reader dangling.
  static inline int playMode_ = 0;
};

}  // namespace game
