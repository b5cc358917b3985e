/*
 * Pairs each behaviour class with a string name and its static registerType function in the shared
 * type registry, then hands over to the attack types' own registration.
 */
#include "combat/CombatTypes.h"

#include "combat/Aiming.h"
#include "combat/AttackTypes.h"
#include "combat/DestroyPar.h"
#include "combat/SpiderDamage.h"
#include "combat/WeaponButton.h"
#include "combat/WeaponControll.h"
#include "combat/vDestructible.h"
#include "combat/vDestructibleCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void registerCombatTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<WeaponControll>("WeaponControll", &WeaponControll::registerType);
  r.add<WeaponButton>("WeaponButton", &WeaponButton::registerType);
  r.add<Aiming>("Aiming", &Aiming::registerType);
  r.add<vDestructibleCollider>("vDestructibleCollider", &vDestructibleCollider::registerType);
  r.add<vDestructible>("vDestructible", &vDestructible::registerType);
  r.add<SpiderDamage>("SpiderDamage", &SpiderDamage::registerType);
  r.add<DestroyPar>("DestroyPar", &DestroyPar::registerType);
  // This call also installs the effect hooks, so dropping it would lose enemy deaths from effects
  // as well as two type names.
  registerAttackTypes();
}

}  // namespace game
