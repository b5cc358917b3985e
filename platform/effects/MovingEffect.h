#pragma once
// The moving effect of the effects package: while enabled it carries its `projectile` (a child
// such as a beam's head; unset: its own object) forward along its own object's forward axis at
// `speed`, and every frame reports the colliders the projectile's sphere of `hitRadius` touches.
// It ends itself after `maxDistance` (or its first hit with `stopOnHit`) by deactivating its own
// object, so the next activation flies again from the start.
//
// Chosen semantics: it moves only in frames in which game time passes (paused, it stands still
// and runs no hook). The projectile's place is kept relative to its own object, so an effect that
// a follower pins to a hand flies out from the hand. Each collider is reported once per flight;
// solid colliders only; colliders of its own hierarchy and those tagged `ignoreTag` are passed.
//
// Hook points (the package knows nothing of the game; the game sets them once at start-up):
// `hooks.moveStarting` at the start of every frame's move, `hooks.hit` on every hit before the
// package's own handling (the impact copy and the count).

#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// An effect that flies forward and reports what it hits.
class MovingEffect : public engine::Behaviour {
 public:
  /// Steps the game adds to every moving effect; unset steps are skipped.
  struct Hooks {
    /// At the start of every frame's move.
    void (*moveStarting)(MovingEffect& effect);
    /// For every collider hit, before the package's own handling.
    void (*hit)(MovingEffect& effect, engine::Collider& collider);
  };
  /// The steps of every moving effect (static storage: unset until the game sets them).
  static inline Hooks hooks;

  /// Registers the tuning, `projectile`, `impactEffect` and the read-only `hits`, `travelled`.
  static void registerType(engine::TypeBuilder<MovingEffect>& t);

  MovingEffect() = default;
  /// Copies the tuning and references, not a flight in progress.
  MovingEffect(const MovingEffect& other) = default;

  /// Metres per second.
  float speed = 25;
  /// Metres flown before the effect ends itself.
  float maxDistance = 30;
  /// Radius of the projectile's hit sphere.
  float hitRadius = 0.6f;
  /// Ends the flight at the first hit.
  bool stopOnHit = false;
  /// Colliders carrying this tag are passed (the player's own robot).
  std::string ignoreTag = "Player";
  /// What flies; unset: the effect's own object.
  engine::Handle<engine::GameObject> projectile;
  /// Template cloned (and activated) where each hit happened; may be unset.
  engine::Handle<engine::GameObject> impactEffect;

  /// Colliders hit since the object last became active.
  int hits() const { return flight_->hits; }
  /// Metres flown since the object last became active.
  float travelled() const { return flight_->travelled; }

 protected:
  /// Starts a flight from the start.
  void onEnable() override;
  /// One frame's move and its hits.
  void onFrame() override;

 private:
  struct Flight {
    float travelled = 0;
    int hits = 0;
    bool over = false;
    bool startKnown = false;
    engine::Vec3 startLocal{};
    std::vector<engine::Handle<engine::Collider>> hitList;
    std::vector<engine::Collider*> touching;
  };
  engine::GameObject& flyer();
  void handleHit(engine::Collider& collider, engine::Vec3 at);
  bool alreadyHit(const engine::Collider& collider) const;
  void end();

  engine::NotCopied<Flight> flight_;
};

}  // namespace platform
