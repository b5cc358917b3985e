/*
 * Turns its object in curve-driven steps on frames where game time passes.
 */
#include "transform/Rotator.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void Rotator::onFrame() {
  const float dt = runtime().delta();
  // Paused (no game time passes), the turner stands still.
  if (dt <= 0) return;
  // Advanced before sampling, so a first frame of 0.02 starting from 0 reads the curve at 0.02.
  time += dt;
  const float turn = curve.evaluate(time) * speed;
  engine::Transform& t = gameObject().transform();
  t.setEulerAngles({0, t.eulerAngles().y + turn, 0});
}

void Rotator::registerType(engine::TypeBuilder<Rotator>& t) {
  t.field("curve", &Rotator::curve);
  t.field("speed", &Rotator::speed);
  t.field("time", &Rotator::time);
}

}  // namespace game
