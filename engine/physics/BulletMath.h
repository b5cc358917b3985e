#pragma once
// Conversions between the engine's math types and Bullet's, for the physics files only (engine
// code outside `engine/physics/` never sees Bullet types). `btScalar` may be double, so reads
// narrow to float explicitly.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/Math.h"

namespace engine {

/// A vector in Bullet's type.
inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}

/// A Bullet vector in the engine's type.
inline Vec3 toVec(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

/// A rotation in Bullet's type.
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}

/// A Bullet rotation in the engine's type.
inline Quat toQuat(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}

/// A placement (rotation, then position) in Bullet's type.
inline btTransform toBt(Vec3 position, Quat rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

/// A pure translation by `offset`.
inline btTransform offsetBy(Vec3 offset) {
  return btTransform(btQuaternion::getIdentity(), toBt(offset));
}

}  // namespace engine
