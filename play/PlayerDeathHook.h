#pragma once
// The game's handler of the shooter controller's death report: when the player's on-foot robot
// dies, the shooter's on-screen display reports it, and this hook ends the level through the
// game manager with the reason "YOU ARE DEAD!". Content puts it on the display's object (or sets
// `hud` to the display).

#include <memory>
#include <string_view>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/shooter/ShooterHud.h"

namespace game {

/// Ends the level with game over when the shooter's display reports the player's death.
class PlayerDeathHook : public engine::Behaviour {
 public:
  /// Registers `hud`.
  static void registerType(engine::TypeBuilder<PlayerDeathHook>& t);

  /// Reason line shown on the game-over panel after the player's death.
  static constexpr std::string_view kYouAreDead = "YOU ARE DEAD!";

  /// A hook on the display of its own object.
  PlayerDeathHook() = default;
  /// Copies the display reference; the copy subscribes on its own when created.
  PlayerDeathHook(const PlayerDeathHook& other) = default;
  /// The display whose death report ends the level; unset: the one on this hook's own object.
  engine::Handle<platform::ShooterHud> hud;

  /// Game over through the published game manager, then the reason "YOU ARE DEAD!".
  void onPlayerDead();

 protected:
  /// Subscribes to the display's death report.
  void onCreate() override;

 private:
  SceneSteps steps_{"PlayerDeathHook"};
};

}  // namespace game
