/*
 * Counts an effect's active time and then hides it or hands it to `ObjectPool::release`.
 * Activation restarts the count, which lets one object be played repeatedly.
 */
#include "platform/effects/EffectLifetime.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

void EffectLifetime::onEnable() {
  run_->age = 0;
  run_->removed = false;
}

void EffectLifetime::onFrame() {
  if (run_->removed) return;
  run_->age += runtime().delta();
  if (run_->age < seconds) return;
  // Marked before the removal so that a further frame cannot release the object twice.
  run_->removed = true;
  if (hideOnly)
    gameObject().setActive(false);
  else
    ObjectPool::release(gameObject());
}

void EffectLifetime::registerType(engine::TypeBuilder<EffectLifetime>& t) {
  t.field("seconds", &EffectLifetime::seconds);
  t.field("hideOnly", &EffectLifetime::hideOnly);
  t.readOnly("age", &EffectLifetime::age);
}

}  // namespace platform
