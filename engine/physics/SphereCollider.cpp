#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    log("SphereCollider: radius must be a finite number >= 0; kept " + std::to_string(radius_));
    return;
  }
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
  float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(radius_ * s, 0.001f));
}

void SphereCollider::registerType(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>();
  t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace engine
