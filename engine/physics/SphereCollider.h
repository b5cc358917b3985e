#pragma once
// A sphere-shaped collider: balls, pickups, proximity triggers, stand-ins for scripted
// notifications. The radius scales with the largest axis of the object's scale.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` around `center`.
class SphereCollider final : public Collider {
 public:
  /// Registers `radius`.
  static void registerType(TypeBuilder<SphereCollider>& t);
  /// A sphere of radius 0.5.
  SphereCollider() = default;
  /// Copies the shape settings.
  SphereCollider(const SphereCollider& other) = default;
  /// Always ColliderShape::Sphere.
  ColliderShape shapeKind() const override { return ColliderShape::Sphere; }
  /// Radius before the object's scale.
  float radius() const { return radius_; }
  /// Sets the radius; a negative or non-finite value is logged and ignored.
  void setRadius(float radius);

  /// The Bullet shape at a world scale (the physics world calls this).
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
