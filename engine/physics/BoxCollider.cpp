/*
 * Keeps the size of a box collider finite and non-negative, and makes the Bullet box from that
 * size and a scale. A changed size is reported through `shapeChanged`.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void BoxCollider::setSize(Vec3 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
    log("BoxCollider: size is not finite; kept the old size");
    return;
  }
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    log("BoxCollider: negative size made positive");
    size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  }
  // Compared after the sign fix, so setting {-1, 1, 1} on a {1, 1, 1} box changes nothing.
  if (size_ == size) return;
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
  Vec3 half = engine::scale(size_, scale) * 0.5f;
  // Bullet keeps a collision margin inside the box; a box thinner than it would turn inside out.
  constexpr float kMinHalf = 0.005f;
  half = {std::max(half.x, kMinHalf), std::max(half.y, kMinHalf), std::max(half.z, kMinHalf)};
  auto shape = std::make_unique<btBoxShape>(toBt(half));
  float smallest = std::min({half.x, half.y, half.z});
  // Bullet's default margin is 0.04, too thick for such a box. A side of 0.004 has its half raised
  // from 0.002 to 0.005, and the margin becomes 0.0025.
  if (smallest < 0.04f) shape->setMargin(smallest * 0.5f);
  return shape;
}

void BoxCollider::registerType(TypeBuilder<BoxCollider>& t) {
  t.base<Collider>();
  // Going through the setter gives registry writes the same checks.
  t.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace engine
