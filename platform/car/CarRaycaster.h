#pragma once
// The ground probe of a car's wheels: Bullet's ray-cast vehicle asks it where each wheel's ray
// meets the ground. It skips the car's own body and trigger volumes, so a car keeps its grip
// while it drives through a trigger. Made and owned by `CarController`.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace platform {

/// Wheel rays against solid colliders other than the car itself.
class CarRaycaster final : public btVehicleRaycaster {
 public:
  /// Casts in `world`, ignoring `self` (the car's chassis).
  CarRaycaster(btCollisionWorld& world, const btCollisionObject& self)
      : world_(&world), self_(&self) {}

  /// The object hit (null for none); fills the hit point, normal and fraction of the ray.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld* world_;
  const btCollisionObject* self_;
};

}  // namespace platform
