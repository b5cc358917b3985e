#pragma once
// The Bullet world behind the runtime's physics step. The application (and each physics test)
// makes one per runtime; it installs itself with `Runtime::setPhysics` and uninstalls when it
// goes (the runtime then reads null), and must go before its runtime. `PhysicsWorld::of` reads
// the world back from the runtime; no list of worlds is kept beside it. One world serves every
// scene: objects of a scene that is replaced leave with their destruction, objects kept across
// loads keep their bodies.
//
// Each fixed step (`step`, called by the runtime after the behaviours' onPhysicsTick):
//  1. joins, leaves and shape changes made since the last step are applied (`flush`);
//  2. transforms moved by code are pushed: dynamic bodies are teleported, kinematic bodies are
//     swept (they push what is in the way), static colliders and triggers follow;
//  3. gathered forces are applied and attachments (vehicles) run `beforeStep`;
//  4. Bullet advances one internal step of exactly the fixed step;
//  5. the transforms of awake dynamic bodies are pulled from Bullet;
//  6. the touching collider pairs are found in the dispatcher's manifolds and compared with
//     those of the previous step; each pair that starts or stops touching is one notification,
//     delivered to both sides (exits before enters, in a fixed order).
//
// Notifications: each side is told with the other collider (its own object and tag). A side's
// notification goes to every live behaviour of its collider's object and, when the collider
// belongs to a rigid body on another object, to the live behaviours of the body's object too.
// An object with two colliders in one trigger is told twice, once per pair, so enters and exits
// always balance. A collider that leaves (disabled, object deactivated or destroyed) reports
// its exits at the next step; a destroyed collider is replaced in them by a stand-in collider
// with its name and tag. Anything a hook changes (destroy, deactivate, kinematic switch, new
// colliders) takes effect at the next step; a kinematic switch or a shape rebuild while
// touching reports nothing by itself.
//
// Pairs: at least one side must belong to a rigid body; a kinematic body collides only with
// dynamic bodies but overlaps every trigger; colliders of one body never pair with each other.
//
// The implementation follows these steps file by file; `PhysicsWorldImpl.h` lists them.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

class btActionInterface;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

/// The physics world of one runtime.
class PhysicsWorld final : public PhysicsStepper {
 public:
  /// Bullet-side helpers tied to a body (vehicles): run before each step, told when the world
  /// goes. Register with `addAttachment`.
  class Attachment {
   public:
    virtual ~Attachment() = default;
    /// After joins and transforms are synced, before Bullet steps.
    virtual void beforeStep(PhysicsWorld& world) = 0;
    /// The world is going: drop every Bullet object made with it.
    virtual void worldGone() = 0;
  };

  /// Installs the world in `runtime` and takes in the colliders and bodies already live.
  explicit PhysicsWorld(Runtime& runtime);
  /// Uninstalls; every collider and body leaves, attachments are told.
  ~PhysicsWorld() override;
  /// Not copyable: it owns the Bullet world.
  PhysicsWorld(const PhysicsWorld&) = delete;
  /// Not assignable.
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world installed in `runtime`, or null.
  static PhysicsWorld* of(const Runtime& runtime);
  /// The runtime this world steps for.
  Runtime& runtime() const;

  /// One fixed step with its notifications (the runtime calls this).
  void step(float fixedDelta) override;
  /// Applies pending joins, leaves and shape changes now.
  void flush();

  /// Gravity (m/s²).
  Vec3 gravity() const;
  /// Changes gravity for every body and wakes them.
  void setGravity(Vec3 gravity);

  /// See `Physics::raycast`.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
               bool hitTriggers);

  /// The same answer as `raycast`, found by walking Bullet's broadphase trees directly instead
  /// of through the collision world's general ray query: for callers that cast every tick.
  bool raycastDirect(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                     bool hitTriggers);

  /// See `Physics::overlapSphere`.
  std::size_t overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                            bool hitTriggers);

  /// The Bullet world (for platform code that adds Bullet helpers).
  btDiscreteDynamicsWorld& bulletWorld();
  /// The Bullet body of a rigid body in this world, or null (bodies join at the next flush).
  btRigidBody* bulletBody(const Rigidbody& body) const;
  /// Adds a Bullet action tied to `body`; it is taken out (not deleted) when the body leaves.
  /// Logs and does nothing when the body is not in this world.
  void addAction(btActionInterface* action, const Rigidbody& body);
  /// Takes an action out (harmless when it is not in).
  void removeAction(btActionInterface* action);
  /// True while the action is in the world.
  bool hasAction(const btActionInterface* action) const;
  /// Registers an attachment (the caller keeps it alive until `removeAttachment` or
  /// `worldGone`).
  void addAttachment(Attachment* attachment);
  /// Unregisters an attachment.
  void removeAttachment(Attachment* attachment);

  /// Collider pairs touching after the last step.
  std::size_t touchingPairs() const;
  /// Rigid bodies in the Bullet world.
  std::size_t bodyCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void colliderChanged(Collider& collider, bool shapeChanged);
  void colliderGone(Collider& collider);
  bool colliderPlaced(int slot) const;
  void bodyChanged(Rigidbody& body);
  void bodyGone(Rigidbody& body);
  void teleport(Rigidbody& body);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
