#pragma once
// The configuration of one launcher of a `WeaponLauncher` (one gun of its set), registered as
// the record "Launcher" so content lists a weapon's launchers as an array of records. Run-time
// state (rounds left, reload, interval) is kept by the weapon, not here. A template inside the
// hierarchy of a cloned weapon (an enemy template's own bullet) is re-pointed at the clone's copy
// of it when the clone goes live (`WeaponLauncher`).

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace platform {

/// One gun of a weapon: what it fires and how often.
struct Launcher {
  /// Template of the projectile fired (a scene object, usually inactive, with a `Projectile`;
  /// poolable when it carries `Poolable`). Unused by ray launchers.
  engine::Handle<engine::GameObject> projectile;
  /// Least time between two shots, seconds of scaled time.
  float fireInterval = 0.2f;
  /// Rounds per magazine; 0 or less: unlimited, never reloads.
  int ammo = 30;
  /// Seconds from the last round of a magazine until the magazine is full again.
  float reloadTime = 1.5f;
  /// Damage points of each hit.
  int damage = 10;
  /// Projectile speed, metres per second.
  float speed = 60;
  /// Farthest hit: projectile travel or ray length, metres.
  float range = 100;
  /// True: the shot is an instant ray cast instead of a projectile.
  bool isRay = false;

  /// Registers the record's fields under the names above.
  static void registerType(engine::TypeBuilder<Launcher>& t);
};

}  // namespace platform
