#pragma once
// The shooter's damage-receiver interface: a component that takes the shooter's hits itself
// instead of the "ApplyDamage" message. A shot (projectile or ray) that hits a collider whose
// object or a parent carries a receiver calls its `TakeDamage` with a `ShooterDamage` record
// (damage, sender, hit point); shots that hit anything else keep sending "ApplyDamage".
//
// The receiver's damage-received event is not offered: nothing subscribes to it.

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/shooter/ShooterDamage.h"

namespace platform {

/// Takes the shooter's hits (implemented by components, found with `dynamic_cast`).
class DamageReceiver {
 public:
  DamageReceiver() = default;
  DamageReceiver(const DamageReceiver&) = default;
  DamageReceiver& operator=(const DamageReceiver&) = default;
  virtual ~DamageReceiver() = default;

  /// One hit on this receiver.
  virtual void TakeDamage(ShooterDamage damage) = 0;
  /// The receiver's transform (where it stands).
  virtual engine::Transform& receiverTransform() = 0;
  /// The receiver's scene object.
  virtual engine::GameObject& receiverObject() = 0;

  /// The receiver on `hit` or its nearest parent, or null.
  static DamageReceiver* on(const engine::GameObject& hit);
};

}  // namespace platform
