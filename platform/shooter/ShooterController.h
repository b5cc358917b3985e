#pragma once
// The third-person shooter's on-foot character controller: movement, health and the death report.
//
// Movement (each frame, scaled time, moving the transform directly on the ground plane; the
// height is left alone): W / UpArrow forward, S / DownArrow back, A / LeftArrow and D /
// RightArrow step left and right, relative to the character's facing; Q and E turn left and
// right about the world up axis. Touch controls and virtual buttons of the same meaning are
// "Forward", "Back", "Left", "Right", "TurnLeft", "TurnRight" (virtual button or touch-controls
// button of that name). An on-screen stick writes `moveAxis` (x: right, y: forward, each -1..1)
// and `turnAxis` (-1 left .. 1 right); they stay as written until written again and add to the
// keys (the sum is clamped to -1..1 per axis, a diagonal is no faster than a straight step). A
// dead or disabled character does not move.
//
// Damage: `ApplyDamage` (the weapon launcher's hits, as the "ApplyDamage" message) and
// `TakeDamage` (a `ShooterDamage` record) take health off; at 0 or less the character dies.
// `die` marks the character dead and reports it once to its on-screen display (`hud`, or when
// that is unset the first live `ShooterHud` of the loaded scenes); the game's handler of that
// report ends the game.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/TypeRegistry.h"
#include "platform/shooter/ShooterDamage.h"
#include "platform/shooter/ShooterHud.h"
#include "platform/weapons/DamagePack.h"

namespace platform {

/// The on-foot character controller: movement, health and death.
class ShooterController : public engine::Behaviour {
 public:
  /// Health points left.
  float health = 100;
  /// Set when the character has died.
  bool dead = false;
  /// The display that hears of the death; unset: the scene's first live one.
  engine::Handle<ShooterHud> hud;
  /// Walking speed, metres per second.
  float speed = 5;
  /// Turning speed, degrees per second.
  float turnSpeed = 120;
  /// Stick input: x steps right, y forward; each -1..1.
  engine::Vec2 moveAxis{};
  /// Stick turn input: -1 turns left, 1 right.
  float turnAxis = 0;

  ShooterController() = default;
  /// Copies the configuration (health, display, speeds); a copy is alive and has no stick input.
  ShooterController(const ShooterController& other)
      : engine::Behaviour(other),
        health(other.health),
        hud(other.hud),
        speed(other.speed),
        turnSpeed(other.turnSpeed) {}

  /// A copy for a clone of the object.
  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<ShooterController>(*this);
  }

  /// Marks the character dead and tells its display; a second call does nothing.
  void die();
  /// A weapon hit: takes `pack.Damage` off health; dies at 0 or less.
  void ApplyDamage(DamagePack pack);
  /// A shooter hit: takes `damage.damageValue` off health; dies at 0 or less.
  void TakeDamage(ShooterDamage damage);

  /// Registers `ShooterController` with `health`, `dead`, `hud`, `speed`, `turnSpeed`,
  /// `moveAxis`, `turnAxis`, `die`, `ApplyDamage` and `TakeDamage`.
  static void registerType(engine::TypeBuilder<ShooterController>& t);

 protected:
  /// Moves and turns from the keys, buttons and stick.
  void onFrame() override;

 private:
  void hurt(int damage);
};

}  // namespace platform
