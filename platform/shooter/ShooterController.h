#pragma once
// Start of the third-person shooter character controller module: for now only health and the
// death report. `die` marks the character dead and reports it once to its on-screen display
// (`hud`, or when that is unset the first live `ShooterHud` of the loaded scenes); the game's
// handler of that report ends the game.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/TypeRegistry.h"
#include "platform/shooter/ShooterHud.h"

namespace platform {

/// The on-foot character controller (placeholder: health and death).
class ShooterController : public engine::Behaviour {
 public:
  /// Health points left.
  float health = 100;
  /// Set when the character has died.
  bool dead = false;
  /// The display that hears of the death; unset: the scene's first live one.
  engine::Handle<ShooterHud> hud;

  ShooterController() = default;
  /// Copies the configuration (health, display); a copy is alive.
  ShooterController(const ShooterController& other)
      : engine::Behaviour(other), health(other.health), hud(other.hud) {}

  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<ShooterController>(*this);
  }

  /// Marks the character dead and tells its display; a second call does nothing.
  void die();

  /// Registers `ShooterController` with `health`, `dead`, `hud` and `die`.
  static void registerType(engine::TypeBuilder<ShooterController>& t);
};

}  // namespace platform
