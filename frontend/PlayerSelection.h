#pragma once
// A small panel switch of the menu: choosing a player hides the player selection and shows the
// loading panel. Nothing is loaded; content wires the player buttons to `PressPlayer(N)`.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Hides the player selection and shows the loading panel.
class PlayerSelection : public engine::Behaviour {
 public:
  /// Registers the panels and `PressPlayer`.
  static void registerType(engine::TypeBuilder<PlayerSelection>& t);

  /// A switch whose panels content sets.
  PlayerSelection() = default;
  /// Copies the references.
  PlayerSelection(const PlayerSelection& other) = default;

  /// The player selection panel.
  engine::Handle<engine::GameObject> dailPlayerSelection;
  /// The loading panel.
  engine::Handle<engine::GameObject> loading;

  /// Hides `dailPlayerSelection`, shows `loading`; the argument is ignored.
  void PressPlayer(int levelNo);

 private:
  SceneSteps steps_{"PlayerSelection"};
};

}  // namespace game
