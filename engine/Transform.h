#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent.
// Every scene object has exactly one, reached with `GameObject::transform()`. World values are
// computed from the parent chain on demand, so they are always current after any change.
//
// Every change that may move an object in the world (its own local values, any parent's, a new
// parent) gives it and everything below it a new `worldStamp`, so a reader that keeps the stamp
// it last saw (the physics world, per collider and body) knows without any arithmetic that
// nothing moved. The world position and rotation are kept between reads while the stamp holds.
// The same stamp also goes up the parent chain as each parent's `subtreeStamp`.

#include <cstdint>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class GameObject;

/// Whether an axis or offset is given in the object's own frame or in world space.
enum class Space { Self, World };

/// Position, rotation and scale of one scene object in its parent's frame.
class Transform {
 public:
  explicit Transform(GameObject& owner)
      : owner_(&owner), worldStamp_(nextStamp()), subtreeStamp_(worldStamp_) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    // The object's own world rotation does not depend on where it stands.
    moved(true);
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { assignLocalRotation(q.normalized()); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    // Nor does its own world rotation depend on its scale.
    moved(true);
  }
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

  /// World position.
  Vec3 position() const;
  void setPosition(Vec3 world);
  /// World rotation.
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  /// Product of the scales up the parent chain (exact while no parent is rotated and skewed).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  /// Moves by `offset`, given in the object's own frame or in world space.
  void translate(Vec3 offset, Space space = Space::Self);
  /// Rotates by Euler angles (degrees) about the object's own axes or the world axes.
  void rotate(Vec3 eulerDeg, Space space = Space::Self);
  /// Rotates by `degrees` about `axis`, given in the object's own frame or in world space.
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  /// Rotates about a world-space axis through a world point; both position and rotation change.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  /// Turns so that forward points at `target` (world), with up as close to `up` as possible.
  void lookAt(Vec3 target, Vec3 up = Vec3::up());

  /// Local point to world point, and back.
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  /// Local direction to world direction (rotation only), and back.
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  /// Changes whenever the world placement may have changed; equal stamps mean it did not.
  std::uint64_t worldStamp() const { return worldStamp_; }
  /// Changes whenever this transform or any below it may have moved; a reader that knows the
  /// objects below keep their parents can skip a whole standing subtree with one comparison.
  std::uint64_t subtreeStamp() const { return subtreeStamp_; }

 private:
  friend class GameObject;
  static std::uint64_t nextStamp();
  /// A new stamp for this transform and every transform below it; with `rotationKept`, this
  /// transform's own world rotation (when it was known) stays known.
  void moved(bool rotationKept = false);
  void assignLocalRotation(Quat q);

  GameObject* owner_;
  std::uint64_t worldStamp_;
  std::uint64_t subtreeStamp_;
  mutable std::uint64_t positionStamp_ = 0;
  mutable std::uint64_t rotationStamp_ = 0;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
