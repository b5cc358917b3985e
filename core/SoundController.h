#pragma once
// Switches the audio source on its own scene object on or off from the stored music setting,
// once, when it starts. Scenes put it on every object whose sound follows the main menu's sound
// toggle; it does not follow later changes of the setting.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Enables or disables the sibling `AudioSource` from the music entry on its first frame.
class SoundController : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields or operations).
  static void registerType(engine::TypeBuilder<SoundController>& t);

  /// A controller with nothing to set.
  SoundController() = default;
  /// Copies configuration (there is none).
  SoundController(const SoundController& other) = default;

 protected:
  /// Music entry 0: audio source enabled; anything else: disabled.
  void onFirstFrame() override;
};

}  // namespace game
