/*
 * Picks an effect template for a hit, spawns a copy there and plays the hit sound. Counters and
 * sound come last, so a call that spawns nothing returns false and leaves both alone.
 */
#include "platform/destructibles/HitEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "platform/effects/EffectLifetime.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

bool HitEffects::PlayEffect(int kind, engine::Vec3 position, engine::Vec3 direction) {
  if (effects.empty() || kind < 0 || !attached()) return false;
  // With two effects, kind 5 gives min(5, 1) = 1. The check above keeps the list non-empty, so the
  // subtraction cannot wrap, and keeps negative kinds from turning into huge indices.
  const std::size_t index = std::min(static_cast<std::size_t>(kind), effects.size() - 1);
  const engine::GameObject* original = effects[index].get();
  if (!original) return false;
  engine::Vec3 facing = direction.normalized();
  // A zero direction has no facing to look along, so the copy is left unrotated.
  engine::Quat rotation = facing.lengthSquared() > 0
                              ? engine::Quat::lookRotation(facing, engine::Vec3::up())
                              : engine::Quat::identity();
  engine::GameObject* copy = ObjectPool::spawnOrClone(*original, position, rotation);
  if (!copy) return false;
  if (!copy->getComponent<EffectLifetime>())
    copy->addComponent<EffectLifetime>().seconds = effectLifetime;
  ++counts_->played;
  // Keeps the kind asked for, not the clamped index: kind 5 is recorded as 5 even when template 1
  // was played.
  counts_->lastKind = kind;
  engine::AudioSource::playEffect(hitSound.get(), audioSource, gameObject(), "HitEffects",
                                  &counts_->warnedSilent);
  return true;
}

void HitEffects::registerType(engine::TypeBuilder<HitEffects>& t) {
  t.constant("Default", static_cast<int>(HitKind::Default));
  t.constant("Axe", static_cast<int>(HitKind::Axe));
  t.field("effects", &HitEffects::effects);
  t.field("effectLifetime", &HitEffects::effectLifetime);
  t.field("hitSound", &HitEffects::hitSound);
  t.field("audioSource", &HitEffects::audioSource);
  t.readOnly("effectCount", &HitEffects::effectCount);
  t.readOnly("played", &HitEffects::played);
  t.readOnly("lastKind", &HitEffects::lastKind);
  t.operation("PlayEffect", &HitEffects::PlayEffect);
}

}  // namespace platform
