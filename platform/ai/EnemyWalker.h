#pragma once
// Movement and attack of an enemy on foot, on enemy templates. Each frame it keeps a target: the
// nearest active object tagged `targetTag` ("Player"), kept while it stays active and looked for
// again (at most every `kSearchInterval` seconds) once it is gone or inactive. It turns toward
// the target at `turnSpeed` (facing it once within `kFacingDegrees`) and walks straight at it on
// the ground (its height unchanged) at `speed` until it is `stopDistance` away; while the target is
// within `attackRange` it aims its weapon (`weapon`, else the `WeaponLauncher` on its object) at
// the target and calls `Launch` each frame (the weapon paces itself). With no target it stands
// still. Movement moves the transform directly (scaled time: nothing moves while time stands
// still).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/WeaponLauncher.h"

namespace platform {

/// Walks toward the nearest player and fires at it in range.
class EnemyWalker : public engine::Behaviour {
 public:
  /// Seconds between searches for a target while there is none.
  static constexpr float kSearchInterval = 0.25f;
  /// Degrees off its target's heading that count as facing it: a smaller turn would only move
  /// the rounding of its rotation back and forth from frame to frame.
  static constexpr float kFacingDegrees = 1e-3f;

  /// Registers the fields and the read-only `target`.
  static void registerType(engine::TypeBuilder<EnemyWalker>& t);

  /// Walking speed, metres per second.
  float speed = 3;
  /// Turning speed, degrees per second; 0 or less: turns at once.
  float turnSpeed = 360;
  /// Distance to the target (on the ground) at which it stops walking.
  float stopDistance = 3;
  /// Distance to the target within which it fires.
  float attackRange = 20;
  /// Tag of the objects it hunts.
  std::string targetTag = "Player";
  /// The weapon it fires; unset: the `WeaponLauncher` on its own object, if any.
  engine::Handle<WeaponLauncher> weapon;

  EnemyWalker() = default;
  /// Copies the configuration; the copy has no target.
  EnemyWalker(const EnemyWalker& other) = default;
  /// The object hunted now; null when there is none.
  engine::GameObject* target() const { return run_->target.get(); }

 protected:
  /// Finds a target, walks, turns and fires.
  void onFrame() override;

 private:
  engine::GameObject* findTarget();

  /// The hunt in progress; a copy has no target.
  struct Running {
    engine::Handle<engine::GameObject> target;
    double nextSearch = -1;
    /// The `WeaponLauncher` on its own object, looked up once when `weapon` is unset; empty
    /// once that launcher is gone.
    engine::Handle<WeaponLauncher> ownWeapon;
    bool lookedForOwnWeapon = false;
    /// The last frame that changed nothing (its turn and step, if any, left the transform as it
    /// was): for that target, at those world stamps of both transforms and that stop distance;
    /// and the distance to it then. A frame that had nothing to do at all (facing the target
    /// exactly, within the stop distance) holds at any frame length and speeds; one whose turn or
    /// step was too small to change anything holds for the same frame length and speeds only.
    struct Still {
      const engine::GameObject* target = nullptr;
      std::uint64_t own = 0, there = 0;
      float stopDistance = 0, gap = 0;
      bool anyStep = false;
      float delta = 0, speed = 0, turnSpeed = 0;
    } still;
  };
  engine::NotCopied<Running> run_;
};

}  // namespace platform
