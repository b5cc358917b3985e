#pragma once
// A box-shaped collider: crates, walls, car bodies, trigger zones. Content files and game code
// set its size; the physics world builds the Bullet box from it.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` (full edge lengths in the object's frame) around `center`.
class BoxCollider final : public Collider {
 public:
  /// Registers `size`.
  static void registerType(TypeBuilder<BoxCollider>& t);
  /// A unit cube.
  BoxCollider() = default;
  /// Copies the shape settings.
  BoxCollider(const BoxCollider& other) = default;
  /// Always ColliderShape::Box.
  ColliderShape shapeKind() const override { return ColliderShape::Box; }
  /// Full edge lengths before the object's scale.
  Vec3 size() const { return size_; }
  /// Sets the edge lengths; negative values are logged and made positive.
  void setSize(Vec3 size);

  /// The Bullet shape at a world scale (the physics world calls this).
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
