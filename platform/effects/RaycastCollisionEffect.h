#pragma once
// The ray-cast collision effect of the effects package: when it is enabled (and, with
// `continuous`, in every frame while it stays enabled) it casts a ray from its object along its
// forward axis for up to `distance` metres, stretches its `beam` (a child box, unit length along
// z) to the hit, and places an impact effect where the ray hits: a new copy of `impactEffect` for
// each update, or with `continuous` one copy that follows the hit point.
//
// Chosen semantics: solid colliders only; colliders of its own hierarchy and those tagged
// `ignoreTag` are looked through. A ray that hits nothing stretches the beam to its full length
// and places no impact. An update runs only while game time passes in continuous mode (the
// enabling update always runs).
//
// Hook point: `hooks.raycastStarting` at the start of every ray-cast update.

#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// An effect that casts a ray and places impacts where it hits.
class RaycastCollisionEffect : public engine::Behaviour {
 public:
  /// Steps the game adds to every ray-cast effect; unset steps are skipped.
  struct Hooks {
    /// At the start of every ray-cast update.
    void (*raycastStarting)(RaycastCollisionEffect& effect);
  };
  /// The steps of every ray-cast effect (static storage: unset until the game sets them).
  static inline Hooks hooks;

  /// Registers the tuning, the references and the read-only `hits`, `hitDistance`.
  static void registerType(engine::TypeBuilder<RaycastCollisionEffect>& t);

  RaycastCollisionEffect() = default;
  /// Copies the tuning and references, not the placed impact.
  RaycastCollisionEffect(const RaycastCollisionEffect& other) = default;

  /// Longest ray, metres.
  float distance = 40;
  /// Casts again every frame while enabled.
  bool continuous = false;
  /// Colliders carrying this tag are looked through (the player's own robot).
  std::string ignoreTag = "Player";
  /// Stretched along z to the hit; may be unset.
  engine::Handle<engine::GameObject> beam;
  /// Template placed where the ray hits; may be unset.
  engine::Handle<engine::GameObject> impactEffect;

  /// Updates that hit something since the object last became active.
  int hits() const { return cast_->hits; }
  /// Length of the last ray (to its hit, or `distance`).
  float hitDistance() const { return cast_->length; }
  /// Casts now (what enabling and each continuous frame do).
  void UpdateRaycast();

 protected:
  /// The enabling update.
  void onEnable() override;
  /// The continuous updates.
  void onFrame() override;

 private:
  struct Cast {
    int hits = 0;
    float length = 0;
    engine::Handle<engine::GameObject> placed;
  };
  engine::NotCopied<Cast> cast_;
};

}  // namespace platform
