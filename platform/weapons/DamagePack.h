#pragma once
// The damage record a weapon's projectile or ray carries to what it hits, as the argument of the
// named message "ApplyDamage". Registered as the record "DamagePack". A receiver registers
// `t.operation("ApplyDamage", &X::ApplyDamage)` with a `platform::DamagePack` parameter (by value
// or const reference); the projectile's payload reaches it unconverted.

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace platform {

/// One hit: how much damage and who fired it.
struct DamagePack {
  /// Damage points of the hit.
  int Damage = 0;
  /// The scene object that fired; empty once it is gone.
  engine::Handle<engine::GameObject> Owner;

  /// Registers the record's fields `Damage` and `Owner`.
  static void registerType(engine::TypeBuilder<DamagePack>& t);
};

}  // namespace platform
