/*
 * Adds the breakable prop and its hit effects to the shared type registry, each name paired with
 * its class's own member list.
 */
#include "platform/destructibles/DestructibleTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/destructibles/Destructible.h"
#include "platform/destructibles/HitEffects.h"

namespace platform {

void registerDestructibleTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<Destructible>("Destructible", &Destructible::registerType);
  r.add<HitEffects>("HitEffects", &HitEffects::registerType);
}

}  // namespace platform
