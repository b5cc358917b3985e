/*
 * Ties the hit record's fields to the names content and messages know them by.
 */
#include "platform/weapons/DamagePack.h"

#include "engine/reflect/TypeRegistry.h"

namespace platform {

void DamagePack::registerType(engine::TypeBuilder<DamagePack>& t) {
  t.field("Damage", &DamagePack::Damage);
  t.field("Owner", &DamagePack::Owner);
}

}  // namespace platform
