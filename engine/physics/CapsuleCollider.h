#pragma once
// A capsule-shaped collider: robots, drones, characters. `height` is the full length including
// both caps, along the axis `direction` picks (0 = X, 1 = Y, 2 = Z) in the object's frame.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule of `radius` and full `height` along one axis, around `center`.
class CapsuleCollider final : public Collider {
 public:
  /// Registers `radius`, `height` and `direction`.
  static void registerType(TypeBuilder<CapsuleCollider>& t);
  /// Radius 0.5, height 2, along Y.
  CapsuleCollider() = default;
  /// Copies the shape settings.
  CapsuleCollider(const CapsuleCollider& other) = default;
  /// Always ColliderShape::Capsule.
  ColliderShape shapeKind() const override { return ColliderShape::Capsule; }
  /// Radius of the caps and the body before the object's scale.
  float radius() const { return radius_; }
  /// Sets the radius; a negative or non-finite value is logged and ignored.
  void setRadius(float radius);
  /// Full length including both caps (never less than twice the radius in the built shape).
  float height() const { return height_; }
  /// Sets the full length; a negative or non-finite value is logged and ignored.
  void setHeight(float height);
  /// The axis of the capsule: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  /// Sets the axis; values other than 0, 1, 2 are logged and ignored.
  void setDirection(int axis);

  /// The Bullet shape at a world scale (the physics world calls this).
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
