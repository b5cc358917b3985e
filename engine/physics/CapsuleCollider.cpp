/*
 * Holds the capsule's radius, full height and axis, and turns them into a Bullet capsule when the
 * physics world asks for a shape. Each setter refuses bad input and keeps the old value; an
 * accepted change goes through `shapeChanged`, so a registered collider is rebuilt later, not on
 * the spot. The object's scale enters only in `makeShape`.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    log("CapsuleCollider: radius must be a finite number >= 0; kept " + std::to_string(radius_));
    return;
  }
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (!std::isfinite(height) || height < 0) {
    log("CapsuleCollider: height must be a finite number >= 0; kept " + std::to_string(height_));
    return;
  }
  if (height_ == height) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) {
    log("CapsuleCollider: direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(axis));
    return;
  }
  if (direction_ == axis) return;
  direction_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
  // The radius follows the larger of the two cross axes, the length the capsule's own axis.
  float along, across;
  switch (direction_) {
    case 0:
      along = scale.x;
      across = std::max(scale.y, scale.z);
      break;
    case 2:
      along = scale.z;
      across = std::max(scale.x, scale.y);
      break;
    default:
      along = scale.y;
      across = std::max(scale.x, scale.z);
      break;
  }
  // The floor keeps the radius above zero when the stored radius or the scale is zero.
  float r = std::max(radius_ * across, 0.001f);
  // Bullet wants the distance between the cap centres, so both caps come off the full height:
  // radius 0.5 and height 2 at scale 1 give 1. A height below twice the radius is cut to 0, which
  // leaves a sphere.
  float cylinder = std::max(height_ * along - 2 * r, 0.0f);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

void CapsuleCollider::registerType(TypeBuilder<CapsuleCollider>& t) {
  t.base<Collider>();
  t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
  t.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
  t.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace engine
