#include "platform/effects/EffectLifetime.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

void EffectLifetime::onEnable() {
  age_ = 0;
  removed_ = false;
}

void EffectLifetime::onFrame() {
  if (removed_) return;
  age_ += runtime().delta();
  if (age_ < seconds) return;
  removed_ = true;
  ObjectPool::release(gameObject());
}

void EffectLifetime::registerType(engine::TypeBuilder<EffectLifetime>& t) {
  t.field("seconds", &EffectLifetime::seconds);
  t.readOnly("age", &EffectLifetime::age);
}

}  // namespace platform
