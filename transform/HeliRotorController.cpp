/*
 * Spins its object about one local axis by rebuilding the Euler angles from the starting pose each
 * frame.
 */
#include "transform/HeliRotorController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void HeliRotorController::setRotarSpeed(float speed) {
  // NaN is tested first because its comparisons are false, so a clamp would not replace it.
  _rotarSpeed = std::isnan(speed) ? 0.0f : std::clamp(speed, 0.0f, kMaxSpeed);
}

void HeliRotorController::onFirstFrame() {
  OriginalRotate = gameObject().transform().localEulerAngles();
}

void HeliRotorController::onFrame() {
  // At 3000 degrees per second and a 0.02 frame, 350 becomes 410 and wraps to 50.
  rotateDegree = std::fmod(rotateDegree + _rotarSpeed * runtime().delta(), 360.0f);
  engine::Vec3 angles = OriginalRotate;
  switch (RotateAxis) {
    case Axis::X:
      angles.x = rotateDegree;
      break;
    case Axis::Y:
      angles.y = rotateDegree;
      break;
    case Axis::Z:
      angles.z = rotateDegree;
      break;
  }
  gameObject().transform().setLocalEulerAngles(angles);
}

void HeliRotorController::registerType(engine::TypeBuilder<HeliRotorController>& t) {
  t.field("RotateAxis", &HeliRotorController::RotateAxis);
  t.field("rotateDegree", &HeliRotorController::rotateDegree);
  t.field("OriginalRotate", &HeliRotorController::OriginalRotate);
  t.property("RotarSpeed", &HeliRotorController::RotarSpeed, &HeliRotorController::setRotarSpeed);
  // Both names go through the setter, so a value written under either one is clamped.
  t.property("_rotarSpeed", &HeliRotorController::RotarSpeed, &HeliRotorController::setRotarSpeed);
}

}  // namespace game
