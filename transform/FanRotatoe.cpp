/*
 * Applies up to three separate turns in local space, so their order matters: with `x` and `y` on,
 * the Y turn is about an axis the X turn has already tilted.
 */
#include "transform/FanRotatoe.h"

#include "engine/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void FanRotatoe::onFrame() {
  engine::Transform& t = gameObject().transform();
  if (x) t.rotate(engine::Vec3::right(), speed, engine::Space::Self);
  if (y) t.rotate(engine::Vec3::up(), speed, engine::Space::Self);
  if (z) t.rotate(engine::Vec3::forward(), speed, engine::Space::Self);
}

void FanRotatoe::registerType(engine::TypeBuilder<FanRotatoe>& t) {
  t.field("x", &FanRotatoe::x);
  t.field("y", &FanRotatoe::y);
  t.field("z", &FanRotatoe::z);
  t.field("speed", &FanRotatoe::speed);
}

}  // namespace game
