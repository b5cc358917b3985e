/*
 * Scales the turn by the frame's time step, so a speed of 90 adds 1.8 degrees in a 0.02 second
 * frame.
 */
#include "transform/CameraRotator.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void CameraRotator::onFrame() {
  gameObject().transform().rotate(engine::Vec3::up(), speed * runtime().delta(),
                                  engine::Space::Self);
}

void CameraRotator::registerType(engine::TypeBuilder<CameraRotator>& t) {
  t.field("speed", &CameraRotator::speed);
}

}  // namespace game
