/*
 * Adds the weapon module's records and components to the shared type registry, pairing each name
 * with the type's own `registerType`, then has the shooter and AI modules add theirs.
 */
#include "platform/weapons/WeaponTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/ai/AiTypes.h"
#include "platform/shooter/ShooterTypes.h"
#include "platform/weapons/DamagePack.h"
#include "platform/weapons/Launcher.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Poolable.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/WeaponLauncher.h"

namespace platform {

void registerWeaponTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  // Records first: the classes whose fields and operations name them describe them by name.
  r.addRecord<DamagePack>("DamagePack", &DamagePack::registerType);
  // Has to precede `WeaponLauncher`, whose `launchers` field is a list of these records.
  r.addRecord<Launcher>("Launcher", &Launcher::registerType);
  r.add<ObjectPool>("ObjectPool", &ObjectPool::registerType);
  r.add<Poolable>("Poolable", &Poolable::registerType);
  r.add<Projectile>("Projectile", &Projectile::registerType);
  r.add<WeaponLauncher>("WeaponLauncher", &WeaponLauncher::registerType);
  registerShooterTypes();
  registerAiTypes();
}

}  // namespace platform
