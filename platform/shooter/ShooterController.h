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
// Sprint and crouch (the on-foot SPRINT and CROUCH buttons): between `StartSprint` and
// `StopSprint` the character walks `sprintMultiplier` times faster. `ToggleCrouch` crouches or
// stands: crouched, the capsule collider on its object and the visual `model` keep
// `crouchHeight` of their standing height (feet stay on the ground; the gun's muzzle, inside the
// model, drops with it, so the aim is lower) and it walks at `crouchSpeedMultiplier` of its
// speed. Both multipliers apply together. A character that is disabled (the robot swapped out for
// a vehicle) stops sprinting and stands up.
//
// Damage: `ApplyDamage` (the weapon launcher's hits, as the "ApplyDamage" message) and
// `TakeDamage` (a `ShooterDamage` record) take health off; at 0 or less the character dies.
// `die` marks the character dead and reports it once to its on-screen display (`hud`, or when
// that is unset the first live `ShooterHud` of the loaded scenes); the game's handler of that
// report ends the game. Every hit taken while alive plays `hitSound` once on `audioSource` (unset:
// the audio source on the character's own object).

#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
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
  /// Played once on every hit taken while alive; unset: hits are silent.
  engine::Handle<engine::AudioClip> hitSound;
  /// Where `hitSound` plays; unset: the audio source on the character's own object.
  engine::Handle<engine::AudioSource> audioSource;
  /// Set between `StartSprint` and `StopSprint`.
  bool sprinting = false;
  /// Walking speed factor while sprinting.
  float sprintMultiplier = 1.8f;
  /// Set while crouched (`ToggleCrouch`).
  bool crouching = false;
  /// Share of the standing height kept while crouched, for the model and the capsule.
  float crouchHeight = 0.6f;
  /// Walking speed factor while crouched.
  float crouchSpeedMultiplier = 0.5f;
  /// The visual model lowered while crouched; unset: only the collider is lowered.
  engine::Handle<engine::GameObject> model;

  ShooterController() = default;
  /// Copies the configuration (health, display, speeds, sounds, sprint and crouch tuning); a copy
  /// is alive, stands, does not sprint and has no stick input.
  ShooterController(const ShooterController& other)
      : engine::Behaviour(other),
        health(other.health),
        hud(other.hud),
        speed(other.speed),
        turnSpeed(other.turnSpeed),
        hitSound(other.hitSound),
        audioSource(other.audioSource),
        sprintMultiplier(other.sprintMultiplier),
        crouchHeight(other.crouchHeight),
        crouchSpeedMultiplier(other.crouchSpeedMultiplier),
        model(other.model) {}

  /// Marks the character dead and tells its display; a second call does nothing.
  void die();
  /// A weapon hit: takes `pack.Damage` off health; dies at 0 or less.
  void ApplyDamage(const DamagePack& pack);
  /// A shooter hit: takes `damage.damageValue` off health; dies at 0 or less.
  void TakeDamage(const ShooterDamage& damage);
  /// Starts sprinting (the SPRINT button's press).
  void StartSprint();
  /// Stops sprinting (the SPRINT button's release).
  void StopSprint();
  /// Crouches when standing, stands when crouched (the CROUCH button).
  void ToggleCrouch();
  /// The walking speed now: `speed` with the sprint and crouch factors.
  float currentSpeed() const;

  /// Registers `ShooterController` with its fields, the read-only `currentSpeed`, `die`,
  /// `ApplyDamage`, `TakeDamage`, `StartSprint`, `StopSprint` and `ToggleCrouch`.
  static void registerType(engine::TypeBuilder<ShooterController>& t);

 protected:
  /// Moves and turns from the keys, buttons and stick.
  void onFrame() override;
  /// Stops sprinting and stands up.
  void onDisable() override;

 private:
  /// What crouching changed, to put back on standing up.
  struct Standing {
    engine::Vec3 modelScale{1, 1, 1};
    bool hasModel = false;
    float capsuleHeight = 0;
    engine::Vec3 capsuleCenter{};
    bool hasCapsule = false;
  };
  void hurt(int damage);
  void crouch();
  void standUp();

  Standing standing_;
};

}  // namespace platform
