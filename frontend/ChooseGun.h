#pragma once
// The gameplay scene's mode-content switch: on its first frame, after the transformation
// controller has published itself, it activates the content of the play mode chosen in the menu
// (`GunSelection::getGunIndex()`): story content `Modes[0]` (and the transformation controller's
// car camera goes off), death-match content `Modes[1]`, helicopter-attack content `Modes[2]`;
// no mode and stunts activate nothing. It never deactivates mode content.

#include <memory>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Activates the chosen play mode's content at the start of play.
class ChooseGun : public engine::Behaviour {
 public:
  /// Registers `Modes`.
  static void registerType(engine::TypeBuilder<ChooseGun>& t);

  /// A switch whose mode objects content sets.
  ChooseGun() = default;
  /// Copies the references.
  ChooseGun(const ChooseGun& other) = default;

  /// Mode content: 0 story, 1 death match, 2 helicopter attack.
  std::vector<engine::Handle<engine::GameObject>> Modes;

  /// After the transformation controller (order 1).
  int executionOrder() const override { return 2; }

 protected:
  /// Activates the play mode's content.
  void onFirstFrame() override;

 private:
  /// Activates `Modes[index]`; a missing entry is skipped with one log line.
  void activateMode(std::size_t index);

  SceneSteps steps_{"ChooseGun"};
};

}  // namespace game
