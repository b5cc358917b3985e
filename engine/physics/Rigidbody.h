#pragma once
// Makes a scene object a moving body in the physics world. Colliders on its object and on its
// descendants (up to the next rigid body) form its shape. A dynamic body is moved by gravity,
// forces and contacts, and its transform follows the simulation after every step; a kinematic
// body is moved by its transform (or `movePosition`) and pushes dynamic bodies without being
// pushed. Game behaviours call the force functions from `onPhysicsTick`; the physics world
// (`PhysicsWorld`) owns the Bullet body while the rigid body is live.
//
// Units: metres, kilograms, seconds; angular velocities in radians per second about world axes.
// The centre of mass is the object's origin.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/NotCopied.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
template <class T>
class TypeBuilder;

/// How `addForce` and `addTorque` treat their argument.
enum class ForceMode {
  /// A force (N) acting over the next step: changes velocity by F/m·dt.
  Force,
  /// An acceleration (m/s²) acting over the next step, whatever the mass.
  Acceleration,
  /// An impulse (N·s): changes momentum at once.
  Impulse,
  /// A change of velocity (m/s) at once, whatever the mass.
  VelocityChange,
};

/// A simulated body.
class Rigidbody final : public Behaviour {
 public:
  /// Registers mass, kinematic/isKinematic, velocity, angularVelocity, useGravity, drag,
  /// angularDrag and the force operations.
  static void registerType(TypeBuilder<Rigidbody>& t);
  /// A dynamic body of 1 kg that uses gravity.
  Rigidbody() = default;
  /// Copies the settings (mass, kinematic, gravity, drag); not velocities or pending forces.
  Rigidbody(const Rigidbody& other) = default;
  /// Leaves the world at once if it is still in one.
  ~Rigidbody() override;
  /// Mass in kilograms.
  float mass() const { return mass_; }
  /// Sets the mass; values that are not finite and positive are logged and ignored.
  void setMass(float mass);
  /// True when the body is moved by its transform rather than by the simulation.
  bool isKinematic() const { return kinematic_; }
  /// Switches at any time; becoming kinematic stops the body (velocities zeroed).
  void setKinematic(bool kinematic);
  /// Whether gravity pulls the body.
  bool useGravity() const { return useGravity_; }
  /// Turns gravity on or off for this body.
  void setUseGravity(bool use);
  /// Linear drag: velocity falls by the factor 1 / (1 + drag·dt) each step.
  float drag() const { return drag_; }
  /// Sets the linear drag (negative reads as 0).
  void setDrag(float drag);
  /// Angular drag, as `drag` for the angular velocity.
  float angularDrag() const { return angularDrag_; }
  /// Sets the angular drag (negative reads as 0).
  void setAngularDrag(float drag);

  /// Linear velocity in m/s (zero for a kinematic body).
  Vec3 velocity() const;
  /// Sets the linear velocity (ignored on a kinematic body); wakes the body.
  void setVelocity(Vec3 velocity);
  /// Angular velocity in rad/s about world axes (zero for a kinematic body).
  Vec3 angularVelocity() const;
  /// Sets the angular velocity (ignored on a kinematic body); wakes the body.
  void setAngularVelocity(Vec3 velocity);

  /// World position of the body (its object's origin).
  Vec3 position() const;
  /// Teleports the body and its object to a world position (no push on the way).
  void setPosition(Vec3 position);
  /// World rotation of the body.
  Quat rotation() const;
  /// Teleports the body and its object to a world rotation.
  void setRotation(Quat rotation);
  /// Moves a kinematic body to `position` over the next step, pushing what is in the way; on a
  /// dynamic body it is `setPosition`.
  void movePosition(Vec3 position);
  /// Turns a kinematic body to `rotation` over the next step; on a dynamic body `setRotation`.
  void moveRotation(Quat rotation);

  /// Applies a force in world axes (see ForceMode); ignored on a kinematic body.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Applies a force given in the body's own axes (they follow its rotation).
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Applies a force at a world point, which also turns the body.
  void addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
  /// Applies a torque about world axes (N·m, or rad/s² with Acceleration, N·m·s with Impulse,
  /// rad/s with VelocityChange); ignored on a kinematic body.
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// Applies a torque about the body's own axes.
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// True when the simulation has put the body to rest.
  bool isSleeping() const;
  /// Wakes a resting body.
  void wakeUp();
  /// True while the body is in a physics world.
  bool inWorld() const { return link_->body != nullptr; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;

  /// Mass the simulation uses: 0 while kinematic.
  float simulatedMass() const { return kinematic_ ? 0.0f : mass_; }
  /// The Bullet body while it is simulated as dynamic, else null.
  btRigidBody* simulated() const;
  void notifyWorld();

  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;

  /// The body's motion; a copy starts at rest with no forces.
  struct Motion {
    // Kept while out of the world, and handed to the Bullet body when it joins.
    Vec3 velocity{};
    Vec3 angularVelocity{};
    Vec3 pendingAngularImpulse{};
    // Forces gathered until the next step.
    Vec3 force{};
    Vec3 torque{};
    Vec3 angularAcceleration{};
    bool hasForces = false;
  };
  /// The world's hold on the body, set by the world while registered with it; a copy is in no
  /// world.
  struct WorldLink {
    PhysicsWorld* world = nullptr;
    int record = -1;
    btRigidBody* body = nullptr;
  };

  NotCopied<Motion> motion_;
  NotCopied<WorldLink> link_;
};

}  // namespace engine
