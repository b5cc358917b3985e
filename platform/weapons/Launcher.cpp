/*
 * Binds each launcher setting to the name content uses for it, so changing a string here cuts off
 * content that still sets the old name.
 */
#include "platform/weapons/Launcher.h"

#include "engine/reflect/TypeRegistry.h"

namespace platform {

void Launcher::registerType(engine::TypeBuilder<Launcher>& t) {
  t.field("projectile", &Launcher::projectile);
  t.field("fireInterval", &Launcher::fireInterval);
  t.field("ammo", &Launcher::ammo);
  t.field("reloadTime", &Launcher::reloadTime);
  t.field("damage", &Launcher::damage);
  t.field("speed", &Launcher::speed);
  t.field("range", &Launcher::range);
  t.field("isRay", &Launcher::isRay);
}

}  // namespace platform
