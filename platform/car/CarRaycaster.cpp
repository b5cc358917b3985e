/*
 * Finds where a wheel's ray meets the ground. The callback filters out the chassis and non-solid
 * objects before Bullet compares distances, so neither can hide the road behind it.
 */
#include "platform/car/CarRaycaster.h"

#include <btBulletCollisionCommon.h>

namespace platform {

namespace {
/// The closest hit on a solid object other than the car.
struct GroundCallback final : btCollisionWorld::ClosestRayResultCallback {
  GroundCallback(const btVector3& from, const btVector3& to, const btCollisionObject* car)
      : ClosestRayResultCallback(from, to), self(car) {}
  // Does not call the base version, so collision groups and masks play no part in what a wheel can
  // stand on.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self && object->hasContactResponse();
  }
  const btCollisionObject* self;
};
}  // namespace

void* CarRaycaster::castRay(const btVector3& from, const btVector3& to,
                            btVehicleRaycasterResult& result) {
  GroundCallback ray(from, to, self_);
  world_->rayTest(from, to, ray);
  // On a miss `result` stays untouched; only the null return tells the caller.
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace platform
