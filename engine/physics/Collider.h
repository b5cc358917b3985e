#pragma once
// The shape of a scene object for the physics world: the base of `BoxCollider`,
// `SphereCollider`, `CapsuleCollider` and `MeshCollider`. A collider takes part while it is
// enabled and its object is active in the hierarchy; it belongs to the nearest live
// `Rigidbody` on its object or a parent (colliders of one body form one compound), and without
// one it is static (moved with its transform when code moves it). Triggers report overlaps
// (`onTriggerEnter/Exit`) and never push; solid colliders collide and report contacts.
//
// Joins, leaves and shape changes take effect at the next physics step (or the next ray cast);
// the world (`PhysicsWorld`) does the Bullet side. Scale is read when the shape is built (on
// joining and after a shape setter).

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/NotCopied.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Runtime;
template <class T>
class TypeBuilder;

/// The kinds of collider shape.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// A physics shape attached to a scene object.
class Collider : public Behaviour {
 public:
  /// Registers `isTrigger` and `center` (the shape classes register theirs).
  static void registerType(TypeBuilder<Collider>& t);
  /// Leaves the world at once if it is still in one.
  ~Collider() override;

  /// Which shape class this is.
  virtual ColliderShape shapeKind() const = 0;

  /// True when the collider reports overlaps instead of colliding.
  bool isTrigger() const { return isTrigger_; }
  /// Switches between trigger and solid (a change while touching reports an exit and an enter).
  void setTrigger(bool trigger);
  /// Centre of the shape in the object's own frame (scaled with the object).
  Vec3 center() const { return center_; }
  /// Moves the shape's centre.
  void setCenter(Vec3 center);

  /// The nearest live rigid body on this object or a parent, or null (static collider).
  Rigidbody* attachedRigidbody() const;
  /// True while the collider has a shape in the physics world.
  bool inWorld() const;

  /// A collider on a hidden, inactive object of the persistent scene whose tag (and name) is
  /// `tag`: the scenario driver hands it to `PhysicsDispatch` as the other side of a
  /// notification. One per tag and runtime; later calls return the same collider.
  static Collider& makeStandIn(Runtime& runtime, const std::string& tag);
  /// True for a collider that stands in the scene: live (enabled, its object active in the
  /// hierarchy) or a scripted stand-in. False for one that was hidden, disabled or destroyed, so
  /// an exit it reports means it went away, not that it moved out.
  bool isPresent() const { return *standIn_ || isActiveAndEnabled(); }

  /// Builds the Bullet shape at a world scale; null (after a log line) when the data cannot
  /// make one. The caller owns the shape; the physics world calls this.
  virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;

 protected:
  Collider() = default;
  /// Copies trigger flag and centre; the copy is in no world.
  Collider(const Collider& other) = default;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Shape setters call this so the world rebuilds the shape at the next step.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  /// A collider on a new hidden object under the stand-in holder.
  static Collider& makeHidden(Runtime& runtime, const std::string& name, const std::string& tag);

  /// The world's hold on the collider, set by the world while registered with it; a copy is in
  /// no world.
  struct WorldLink {
    PhysicsWorld* world = nullptr;
    int slot = -1;
  };

  bool isTrigger_ = false;
  /// Only `makeStandIn` makes stand-ins; a copy of one is an ordinary collider.
  NotCopied<bool> standIn_;
  Vec3 center_{};
  NotCopied<WorldLink> link_;
};

}  // namespace engine
