/*
 * Enters two hit records and three classes into the shared type registry, pairing each name with
 * the type's own `registerType`, which describes its members. `DamagePack` belongs to the weapons
 * code but is registered here too, because the controller's operations need it.
 */
#include "platform/shooter/ShooterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/shooter/ShooterController.h"
#include "platform/shooter/ShooterDamage.h"
#include "platform/shooter/ShooterHud.h"
#include "platform/shooter/ShooterManager.h"
#include "platform/weapons/DamagePack.h"

namespace platform {

void registerShooterTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  // The controller's operations take both records, so they are registered before it.
  r.addRecord<DamagePack>("DamagePack", &DamagePack::registerType);
  r.addRecord<ShooterDamage>("ShooterDamage", &ShooterDamage::registerType);
  r.add<ShooterHud>("ShooterHud", &ShooterHud::registerType);
  r.add<ShooterController>("ShooterController", &ShooterController::registerType);
  r.add<ShooterManager>("ShooterManager", &ShooterManager::registerType);
}

}  // namespace platform
