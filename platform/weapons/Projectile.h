#pragma once
// A projectile fired by a `WeaponLauncher`, on projectile templates. Each physics tick it moves
// along its forward direction by speed × step, ray-casting the segment it travels; the first
// collider hit that is not its owner's (nor its own) gets the named message "ApplyDamage" with a
// `DamagePack` (sent to the collider's object, and to its rigid body's object when that is
// another object and the collider's object has no receiver); a collider whose object or a parent
// carries a `DamageReceiver` (a destructible prop) gets its `TakeDamage` with a `ShooterDamage`
// (damage, the owner as sender, the hit point) instead. It then goes back to its pool, or is
// destroyed when it has none. It also ends after travelling `range` metres or after `lifetime`
// seconds. The launcher sets `damage`, `owner`, `speed` and `range` on each shot; a reused
// projectile starts its travel and lifetime over each time it is enabled.

#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/DamagePack.h"

namespace platform {

/// Moves, hits once with "ApplyDamage", and returns to its pool.
class Projectile : public engine::Behaviour {
 public:
  /// Registers the fields and the read-only `travelled`.
  static void registerType(engine::TypeBuilder<Projectile>& t);

  /// Damage points of the hit.
  int damage = 10;
  /// Who fired: credited as `Owner` and never hit (nor its children).
  engine::Handle<engine::GameObject> owner;
  /// Metres per second along the projectile's forward direction.
  float speed = 60;
  /// Metres travelled before it ends without a hit.
  float range = 100;
  /// Seconds of flight before it ends without a hit; 0 or less: no limit.
  float lifetime = 5;
  /// Layers it can hit.
  int layerMask = ~(1 << 2);

  Projectile() = default;
  /// Copies the configuration; the copy has not travelled.
  Projectile(const Projectile& other) = default;
  /// Metres travelled since it was last enabled.
  float travelled() const { return run_->travelled; }

  /// Casts from `origin` along unit `direction` up to `maxDistance`, skipping colliders of
  /// `ignore` and its children (and of `self`); sends "ApplyDamage" with `pack` to the first
  /// other one (a damage receiver gets `TakeDamage` instead). True on a hit, with its point in
  /// `hitPoint`. Ray launchers use this too.
  static bool strike(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                     const engine::GameObject* ignore, const engine::GameObject* self,
                     const DamagePack& pack, int layerMask, engine::Vec3& hitPoint);

 protected:
  /// Starts the travel and the lifetime over.
  void onEnable() override;
  /// Moves and hits.
  void onPhysicsTick() override;

 private:
  void finish();

  /// The flight in progress; a copy has not travelled.
  struct Running {
    float travelled = 0;
    float age = 0;
    bool done = false;
    /// The flight direction and the world rotation it was worked out from.
    engine::Quat heading{0, 0, 0, 0};
    engine::Vec3 direction{};
    /// Where the shot put itself last tick, and its transform's stamp right after: while the
    /// stamp holds, nothing has moved or turned it since.
    engine::Vec3 at{};
    std::uint64_t stamp = 0;
  };
  engine::NotCopied<Running> run_;
};

}  // namespace platform
