#pragma once
// An on-screen fire button: its press and its release each run the fire step of the form in play
// (`WeaponControll::inPlay`), then write "down" or "up" to the log. The fire step tests the fire
// inputs itself, so with none active a press or release launches nothing. With no form in play
// (before the first form's first frame, or the published form hidden) nothing fires and one line
// says so.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Runs the form in play's fire step on press and release.
class WeaponButton : public engine::Behaviour {
 public:
  /// Registers `FireButton` and `FireButtonUP`.
  static void registerType(engine::TypeBuilder<WeaponButton>& t);

  WeaponButton() = default;
  /// A button for a clone.
  WeaponButton(const WeaponButton& other) = default;

  /// The press: the fire step, then "down".
  void FireButton();
  /// The release: the fire step, then "up".
  void FireButtonUP();

 private:
  void fire();
  SceneSteps steps_{"WeaponButton"};
};

}  // namespace game
