/*
 * Adds the effect classes to the shared type registry, so that each can be looked up by name.
 */
#include "platform/effects/EffectTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/effects/EffectGrowth.h"
#include "platform/effects/EffectLifetime.h"
#include "platform/effects/ForceSphereEffect.h"
#include "platform/effects/MovingEffect.h"
#include "platform/effects/RaycastCollisionEffect.h"

namespace platform {

void registerEffectTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  // Each call pairs a name with a class and the function that lists its members; a further effect
  // class needs its own line here.
  r.add<EffectLifetime>("EffectLifetime", &EffectLifetime::registerType);
  r.add<EffectGrowth>("EffectGrowth", &EffectGrowth::registerType);
  r.add<MovingEffect>("MovingEffect", &MovingEffect::registerType);
  r.add<RaycastCollisionEffect>("RaycastCollisionEffect", &RaycastCollisionEffect::registerType);
  r.add<ForceSphereEffect>("ForceSphereEffect", &ForceSphereEffect::registerType);
}

}  // namespace platform
