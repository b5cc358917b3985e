#pragma once
// The force-sphere effect of the effects package: on every physics tick while enabled it finds
// the solid colliders inside the sphere of `radius` round its object and pushes the rigid body of
// each away from the centre (lifted by `upwards`) with `force` newtons scaled by two curves:
// `forceOverTime` at the seconds since the object became active and `forceOverDistance` at the
// body's distance over the radius (0 at the centre, 1 at the rim).
//
// Chosen semantics: each body is pushed once per tick however many of its colliders are inside;
// kinematic bodies and colliders without a body are not pushed. With `duration` > 0 it stops
// pushing (and running its hook) that many seconds after it became active; 0 pushes for as long
// as it is active. Colliders tagged `ignoreTag` (the player's own robot) are left alone.
//
// Hook point: `hooks.pushing` for each collider inside the sphere that has a rigid body, before
// its push. A collider whose object the hook takes out of play is not pushed.

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// An effect that pushes the bodies inside a sphere every physics tick.
class ForceSphereEffect : public engine::Behaviour {
 public:
  /// Steps the game adds to every force sphere; unset steps are skipped.
  struct Hooks {
    /// For each collider with a rigid body inside the sphere, before its push.
    void (*pushing)(ForceSphereEffect& effect, engine::Collider& collider);
  };
  /// The steps of every force sphere (static storage: unset until the game sets them).
  static inline Hooks hooks;

  /// Registers the tuning and the read-only `age`, `pushes`.
  static void registerType(engine::TypeBuilder<ForceSphereEffect>& t);

  ForceSphereEffect() = default;
  /// Copies the tuning, not the age or the lists of a tick.
  ForceSphereEffect(const ForceSphereEffect& other) = default;

  /// Radius of the sphere, metres.
  float radius = 5;
  /// Push at full strength, newtons.
  float force = 400;
  /// Lift added to the outward direction before it is normalised.
  float upwards = 0.3f;
  /// Seconds of pushing after activation; 0: while active.
  float duration = 0;
  /// Strength factor by seconds since activation.
  engine::AnimationCurve forceOverTime = engine::AnimationCurve::constant(1);
  /// Strength factor by distance over radius.
  engine::AnimationCurve forceOverDistance = engine::AnimationCurve::constant(1);
  /// Colliders carrying this tag are left alone.
  std::string ignoreTag = "Player";

  /// Seconds of physics ticks since the object last became active.
  float age() const { return tick_->age; }
  /// Pushes given since the object last became active.
  int pushes() const { return tick_->pushes; }

 protected:
  /// Starts the curves again.
  void onEnable() override;
  /// Finds and pushes the bodies inside the sphere.
  void onPhysicsTick() override;

 private:
  struct Tick {
    float age = 0;
    int pushes = 0;
    std::vector<engine::Collider*> inside;
    std::vector<engine::Rigidbody*> pushed;
  };
  engine::NotCopied<Tick> tick_;
};

}  // namespace platform
