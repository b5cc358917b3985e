/*
 * Binds each attack behaviour's name to its registration function, then sets the effect hooks, so
 * one call prepares both halves of the attack code.
 */
#include "combat/AttackTypes.h"

#include "combat/AttackEffectHooks.h"
#include "combat/ParticalController.h"
#include "combat/ParticleEffect.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void registerAttackTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<ParticalController>("ParticalController", &ParticalController::registerType);
  r.add<ParticleEffect>("ParticleEffect", &ParticleEffect::registerType);
  AttackEffectHooks::install();
}

}  // namespace game
