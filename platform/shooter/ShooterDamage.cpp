/*
 * Registers the hit record's members with the reflection builder under the same names they have in
 * code.
 */
#include "platform/shooter/ShooterDamage.h"

#include "engine/reflect/TypeRegistry.h"

namespace platform {

void ShooterDamage::registerType(engine::TypeBuilder<ShooterDamage>& t) {
  t.field("damageValue", &ShooterDamage::damageValue);
  t.field("sender", &ShooterDamage::sender);
  t.field("hitPosition", &ShooterDamage::hitPosition);
}

}  // namespace platform
