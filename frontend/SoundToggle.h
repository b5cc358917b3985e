#pragma once
// The main screen's sound button pair: on its first frame it shows the one that matches the
// stored music setting (music on: the button that turns it off; music off: the one that turns it
// on) and hides the other, so the screen shows the player's choice after a restart. The buttons
// themselves call `CanvasMenu.SoundOn` / `SoundOff` and swap the pair in content.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Shows the sound button that matches the stored music setting.
class SoundToggle : public engine::Behaviour {
 public:
  /// Registers the two buttons.
  static void registerType(engine::TypeBuilder<SoundToggle>& t);

  /// A pair whose buttons content sets.
  SoundToggle() = default;
  /// Copies the references.
  SoundToggle(const SoundToggle& other) = default;

  /// The button that turns the sound on (shown while the stored setting says off).
  engine::Handle<engine::GameObject> soundOnButton;
  /// The button that turns the sound off (shown while the stored setting says on).
  engine::Handle<engine::GameObject> soundOffButton;

 protected:
  /// Shows the matching button.
  void onFirstFrame() override;

 private:
  SceneSteps steps_{"SoundToggle"};
};

}  // namespace game
