/*
 * Scales an object from its first-seen size on each activation. `onEnable` resets the age,
 * `onFrame` advances it, and both set the scale through `apply`.
 */
#include "platform/effects/EffectGrowth.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace platform {

void EffectGrowth::onEnable() {
  Growing& g = *grow_;
  // Captured only once: a later activation finds the scale already multiplied, and growth would
  // compound.
  if (!g.baseKnown) {
    g.base = transform().localScale();
    g.baseKnown = true;
  }
  g.age = 0;
  apply();
}

void EffectGrowth::onFrame() {
  Growing& g = *grow_;
  if (seconds > 0 && g.age >= seconds) return;
  g.age += runtime().delta();
  apply();
}

void EffectGrowth::apply() {
  const Growing& g = *grow_;
  // With the defaults, age 0.25 of 0.5 gives t = 0.5 and factor 0.2 + 0.8 * 0.5 = 0.6.
  const float t = seconds > 0 ? std::clamp(g.age / seconds, 0.0f, 1.0f) : 1.0f;
  const float factor = startScale + (endScale - startScale) * t;
  transform().setLocalScale(g.base * factor);
}

void EffectGrowth::registerType(engine::TypeBuilder<EffectGrowth>& t) {
  t.field("startScale", &EffectGrowth::startScale);
  t.field("endScale", &EffectGrowth::endScale);
  t.field("seconds", &EffectGrowth::seconds);
}

}  // namespace platform
