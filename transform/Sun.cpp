/*
 * Advances the sun one step along its orbit per physics tick, scaled by elapsed time.
 */
#include "transform/Sun.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void Sun::onPhysicsTick() {
  engine::Transform& t = gameObject().transform();
  t.rotateAround(engine::Vec3::zero(), engine::Vec3::right(),
                 kDegreesPerSecond * runtime().delta());
  // Runs after the move, because the facing depends on the new position.
  t.lookAt(engine::Vec3::zero());
}

void Sun::registerType(engine::TypeBuilder<Sun>& t) {
  t.field("NightSky", &Sun::NightSky);
}

}  // namespace game
