#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 toVec(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
Quat toQuat(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}

/// World placement of an object, compared exactly to notice moves made by code.
struct Pose {
  Vec3 position;
  Quat rotation;
  bool operator==(const Pose&) const = default;
};

Pose poseOf(const Transform& t) {
  return {t.position(), t.rotation()};
}

btTransform toBt(const Pose& p) {
  return btTransform(toBt(p.rotation), toBt(p.position));
}

btTransform offsetBy(Vec3 offset) {
  return btTransform(btQuaternion::getIdentity(), toBt(offset));
}

/// Local placement of one object on the way from a collider up to its body's object.
struct Link {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  bool operator==(const Link&) const = default;
};

// Collision groups: which kinds of Bullet object may pair (see the header).
enum Group : int {
  kStaticSolid = 1,
  kStaticTrigger = 2,
  kDynamic = 4,
  kKinematic = 8,
  kBodyTrigger = 16,
  kAllGroups = 31,
};

int maskOf(int group) {
  switch (group) {
    case kStaticSolid:
      return kDynamic | kBodyTrigger;
    case kStaticTrigger:
      return kDynamic | kKinematic | kBodyTrigger;
    case kKinematic:
      return kStaticTrigger | kDynamic | kBodyTrigger;
    default:
      return kAllGroups;
  }
}

/// Broadphase filter: the group masks, and never two objects of one body (a body and the
/// triggers that follow it carry the body's record in user index 2).
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    int ownerA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    int ownerB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return ownerA < 0 || ownerA != ownerB;
  }
};

/// Bullet's damping factor per second giving velocity × 1 / (1 + drag·dt) per fixed step.
btScalar dampingFor(float drag) {
  if (drag <= 0) return 0;
  const double dt = Runtime::kFixedDelta;
  double perStep = 1.0 / (1.0 + drag * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

std::vector<std::pair<const Runtime*, PhysicsWorld*>>& installedWorlds() {
  static std::vector<std::pair<const Runtime*, PhysicsWorld*>> worlds;
  return worlds;
}

template <class T>
void eraseValue(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// ---------------------------------------------------------------- state

struct PhysicsWorld::Impl {
  enum class Place : std::uint8_t { None, Own, Body };

  /// One collider known to the world (a slot; its index is the collider's `slot_`).
  struct ColliderRec {
    Collider* collider = nullptr;
    bool inUse = false;
    /// The collider is gone; the slot waits for its exits to be reported.
    bool dead = false;
    bool queued = false;
    bool rebuild = true;
    bool trigger = false;
    bool warned = false;
    Place place = Place::None;
    /// Body record it belongs to (Body) or follows (a trigger of a body), else -1.
    int body = -1;
    std::unique_ptr<btCollisionShape> shape;
    /// Its own Bullet object (Own placement).
    std::unique_ptr<btCollisionObject> object;
    /// Scaled centre in the object's frame.
    Vec3 offset{};
    /// Pose of the collider's object when last synced (Own placement).
    Pose last{};
    /// Pose relative to the body (Body placement).
    btTransform local = btTransform::getIdentity();
    /// Local placements from the collider's object up to the body's (child objects only).
    std::vector<Link> chain;
    GameObject* parentSeen = nullptr;
    std::string goneName, goneTag;
  };

  /// One rigid body known to the world.
  struct BodyRec {
    Rigidbody* rb = nullptr;
    bool inUse = false;
    bool queued = false;
    bool shapeQueued = false;
    bool inBullet = false;
    bool kinematic = false;
    bool wasActive = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    /// Solid collider slots in compound child order.
    std::vector<int> solids;
    /// Trigger collider slots that follow the body.
    std::vector<int> triggers;
    /// Indices into `solids` of colliders on descendant objects (their placement is watched).
    std::vector<int> childObjects;
    std::vector<btActionInterface*> actions;
    Pose last{};
    Vec3 preVelocity{};
  };

  /// A touching collider pair after a step. The key orders pairs and tells trigger from solid.
  struct Touch {
    std::uint64_t key;
    const btPersistentManifold* manifold;
    int point;
    bool loIsBody0;
  };

  /// One change to deliver.
  struct Event {
    int lo, hi;
    bool trigger, enter;
    Vec3 point{}, normalToLo{}, velocityLo{}, velocityHi{};
    float impulse = 0;
  };

  Impl(PhysicsWorld& self, Runtime& rt)
      : owner(&self),
        runtime(&rt),
        dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, btScalar(-9.81), 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only awake objects get new bounds each step; code-moved statics are updated one by one.
    world.setForceUpdateAllAabbs(false);
  }

  static std::uint64_t keyOf(int lo, int hi, bool trigger) {
    return (static_cast<std::uint64_t>(lo) << 33) | (static_cast<std::uint64_t>(hi) << 1) |
           (trigger ? 1u : 0u);
  }
  static int loOf(std::uint64_t key) { return static_cast<int>(key >> 33); }
  static int hiOf(std::uint64_t key) { return static_cast<int>((key >> 1) & 0xffffffffu); }

  // --- registration ---
  int newColliderSlot();
  int newBodySlot();
  void queueCollider(int slot);
  void queueBody(int index);
  void queueShape(int index);

  // --- structure ---
  void refreshBody(int index);
  void removeBody(int index);
  void placeCollider(int slot);
  void unplace(int slot);
  void makeOwnObject(int slot, int body);
  void rebuildBody(int index);
  static std::vector<Link> chainOf(const GameObject& from, const GameObject& to);
  static bool chainMatches(const GameObject& from, const GameObject& to,
                           const std::vector<Link>& chain);

  // --- step ---
  void pollParents();
  void pushPoses();
  void pullPoses();
  void collect();
  void addTouch(int a, int b, const btPersistentManifold* m, int point);
  int childSlot(int userIndex, int child) const;
  void diffAndDispatch();
  void deliver(const Event& e, bool toLo);
  Collider& goneStandIn(int slot);
  Vec3 bodyVelocityOf(int slot) const;

  PhysicsWorld* owner;
  Runtime* runtime;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared before the world, so they outlive it.
  PairFilter filter;
  btEmptyShape emptyShape;
  btDiscreteDynamicsWorld world;

  std::vector<ColliderRec> colliders;
  std::vector<BodyRec> bodies;
  std::vector<int> freeColliders, freeBodies;
  std::vector<int> dirtyColliders, dirtyBodies, dirtyShapes;
  /// Slots of colliders with their own Bullet object (their poses are synced each step).
  std::vector<int> ownSlots;
  /// Body records in the Bullet world.
  std::vector<int> liveBodies;
  /// Slots of colliders gone since the last diff, and of those whose exits are being reported.
  std::vector<int> dying, freeing;
  /// Shapes replaced during a flush; Bullet may still point at them until the flush ends.
  std::vector<std::unique_ptr<btCollisionShape>> graveyard;
  std::vector<Touch> previous, current;
  std::vector<Event> events;
  std::vector<PhysicsWorld::Attachment*> attachments;
  Handle<Collider> goneCollider;
};

int PhysicsWorld::Impl::newColliderSlot() {
  if (!freeColliders.empty()) {
    int slot = freeColliders.back();
    freeColliders.pop_back();
    colliders[static_cast<std::size_t>(slot)] = ColliderRec{};
    return slot;
  }
  colliders.emplace_back();
  return static_cast<int>(colliders.size() - 1);
}

int PhysicsWorld::Impl::newBodySlot() {
  if (!freeBodies.empty()) {
    int index = freeBodies.back();
    freeBodies.pop_back();
    bodies[static_cast<std::size_t>(index)] = BodyRec{};
    return index;
  }
  bodies.emplace_back();
  return static_cast<int>(bodies.size() - 1);
}

void PhysicsWorld::Impl::queueCollider(int slot) {
  ColliderRec& c = colliders[static_cast<std::size_t>(slot)];
  if (c.queued) return;
  c.queued = true;
  dirtyColliders.push_back(slot);
}

void PhysicsWorld::Impl::queueBody(int index) {
  BodyRec& b = bodies[static_cast<std::size_t>(index)];
  if (b.queued) return;
  b.queued = true;
  dirtyBodies.push_back(index);
}

void PhysicsWorld::Impl::queueShape(int index) {
  BodyRec& b = bodies[static_cast<std::size_t>(index)];
  if (b.shapeQueued) return;
  b.shapeQueued = true;
  dirtyShapes.push_back(index);
}

// ---------------------------------------------------------------- structure

void PhysicsWorld::Impl::refreshBody(int index) {
  BodyRec& b = bodies[static_cast<std::size_t>(index)];
  b.queued = false;
  if (!b.inUse) return;
  Rigidbody& rb = *b.rb;
  bool want = rb.isActiveAndEnabled();
  if (want && !b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(-1);
    b.body->setUserIndex2(index);
    b.body->setWorldTransform(toBt(poseOf(rb.transform())));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.kinematic = true;  // not yet simulated: the first rebuild hands over stored velocities
    rb.body_ = b.body.get();
    // Colliders below may have been static or on a body further up: let them find this one.
    std::vector<Collider*> below;
    rb.gameObject().getComponentsInChildren<Collider>(below, true);
    for (Collider* c : below)
      if (c->world_ == owner) queueCollider(c->slot_);
    queueShape(index);
  } else if (!want && b.body) {
    removeBody(index);
  } else if (want) {
    // Mass, kind, gravity or drag changed.
    queueShape(index);
  }
}

void PhysicsWorld::Impl::removeBody(int index) {
  BodyRec& b = bodies[static_cast<std::size_t>(index)];
  if (!b.body) return;
  for (btActionInterface* a : b.actions) world.removeAction(a);
  b.actions.clear();
  if (b.inBullet) {
    world.removeRigidBody(b.body.get());
    b.inBullet = false;
    eraseValue(liveBodies, index);
  }
  if (Rigidbody* rb = b.rb) {
    if (!b.kinematic && !rb->kinematic_) {
      rb->velocity_ = toVec(b.body->getLinearVelocity());
      rb->angularVelocity_ = toVec(b.body->getAngularVelocity());
    }
    rb->body_ = nullptr;
  }
  // Its colliders look for a new home: a body further up, static, or none.
  std::vector<int> members = b.solids;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  for (int slot : members) {
    unplace(slot);
    queueCollider(slot);
  }
  if (b.compound) graveyard.push_back(std::move(b.compound));
  b.body.reset();
  b.solids.clear();
  b.triggers.clear();
  b.childObjects.clear();
}

void PhysicsWorld::Impl::unplace(int slot) {
  ColliderRec& c = colliders[static_cast<std::size_t>(slot)];
  if (c.place == Place::Own) {
    world.removeCollisionObject(c.object.get());
    c.object.reset();
    eraseValue(ownSlots, slot);
    if (c.body >= 0) eraseValue(bodies[static_cast<std::size_t>(c.body)].triggers, slot);
  } else if (c.place == Place::Body) {
    BodyRec& b = bodies[static_cast<std::size_t>(c.body)];
    eraseValue(b.solids, slot);
    if (b.body) queueShape(c.body);
  }
  if (c.shape) graveyard.push_back(std::move(c.shape));
  c.place = Place::None;
  c.body = -1;
  c.chain.clear();
}

void PhysicsWorld::Impl::placeCollider(int slot) {
  ColliderRec& c = colliders[static_cast<std::size_t>(slot)];
  c.queued = false;
  if (!c.inUse || c.dead) return;
  Collider& col = *c.collider;
  bool want = col.isActiveAndEnabled();
  int body = -1;
  if (want) {
    Rigidbody* rb = col.attachedRigidbody();
    if (rb && rb->world_ == owner && rb->record_ >= 0 &&
        bodies[static_cast<std::size_t>(rb->record_)].body)
      body = rb->record_;
  }
  Place place = Place::None;
  if (want) {
    if (col.isTrigger()) {
      place = Place::Own;
    } else if (body < 0) {
      place = Place::Own;
    } else if (col.shapeKind() == ColliderShape::Mesh) {
      if (!c.warned) {
        log("MeshCollider on '" + col.gameObject().path() +
            "' is under a rigid body and is left out: mesh colliders are static only");
        c.warned = true;
      }
    } else {
      place = Place::Body;
    }
  }
  c.parentSeen = col.gameObject().parent();
  if (place == c.place && body == c.body && col.isTrigger() == c.trigger && !c.rebuild) return;

  unplace(slot);
  c.rebuild = false;
  c.trigger = col.isTrigger();
  if (place == Place::None) return;
  Vec3 lossy = col.transform().lossyScale();
  Vec3 size{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
  c.shape = col.makeShape(size);
  if (!c.shape) return;
  c.offset = scale(col.center(), lossy);
  if (place == Place::Own) {
    makeOwnObject(slot, c.trigger ? body : -1);
  } else {
    c.place = Place::Body;
    c.body = body;
    bodies[static_cast<std::size_t>(body)].solids.push_back(slot);
    queueShape(body);
  }
}

void PhysicsWorld::Impl::makeOwnObject(int slot, int body) {
  ColliderRec& c = colliders[static_cast<std::size_t>(slot)];
  Pose pose = poseOf(c.collider->transform());
  int group;
  if (c.trigger) {
    c.object = std::make_unique<btCollisionObject>();
    int kind =
        body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(kind | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group = body >= 0 ? kBodyTrigger : kStaticTrigger;
  } else {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
    c.object = std::make_unique<btRigidBody>(info);
    group = kStaticSolid;
  }
  c.object->setCollisionShape(c.shape.get());
  c.object->setWorldTransform(toBt(pose) * offsetBy(c.offset));
  c.object->setUserIndex(slot);
  c.object->setUserIndex2(body);
  if (c.trigger) {
    // Always awake, so a body resting inside still counts as touching.
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(c.object.get(), group, maskOf(group));
  } else {
    world.addRigidBody(static_cast<btRigidBody*>(c.object.get()), group, maskOf(group));
  }
  c.last = pose;
  c.place = Place::Own;
  c.body = body;
  ownSlots.push_back(slot);
  if (body >= 0) bodies[static_cast<std::size_t>(body)].triggers.push_back(slot);
}

std::vector<Link> PhysicsWorld::Impl::chainOf(const GameObject& from, const GameObject& to) {
  std::vector<Link> chain;
  for (const GameObject* o = &from; o && o != &to; o = o->parent()) {
    const Transform& t = o->transform();
    chain.push_back({t.localPosition(), t.localRotation(), t.localScale()});
  }
  return chain;
}

bool PhysicsWorld::Impl::chainMatches(const GameObject& from, const GameObject& to,
                                      const std::vector<Link>& chain) {
  std::size_t i = 0;
  for (const GameObject* o = &from; o && o != &to; o = o->parent(), ++i) {
    const Transform& t = o->transform();
    if (i == chain.size() ||
        !(chain[i] == Link{t.localPosition(), t.localRotation(), t.localScale()}))
      return false;
  }
  return i == chain.size();
}

void PhysicsWorld::Impl::rebuildBody(int index) {
  BodyRec& b = bodies[static_cast<std::size_t>(index)];
  b.shapeQueued = false;
  if (!b.inUse || !b.body) return;
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (b.inBullet) world.removeRigidBody(&body);

  Pose pose = poseOf(rb.transform());
  btTransform inverse = toBt(pose).inverse();
  if (b.compound) graveyard.push_back(std::move(b.compound));
  b.childObjects.clear();
  btCollisionShape* shape = &emptyShape;
  int userIndex = -1;
  if (b.solids.size() == 1) {
    ColliderRec& c = colliders[static_cast<std::size_t>(b.solids[0])];
    if (&c.collider->gameObject() == &rb.gameObject() && c.offset == Vec3{}) {
      shape = c.shape.get();
      userIndex = b.solids[0];
      c.local = btTransform::getIdentity();
    }
  }
  if (shape == &emptyShape && !b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
      ColliderRec& c = colliders[static_cast<std::size_t>(b.solids[i])];
      GameObject& object = c.collider->gameObject();
      c.local = inverse * toBt(poseOf(object.transform())) * offsetBy(c.offset);
      b.compound->addChildShape(c.local, c.shape.get());
      if (&object != &rb.gameObject()) {
        c.chain = chainOf(object, rb.gameObject());
        b.childObjects.push_back(static_cast<int>(i));
      }
    }
    shape = b.compound.get();
    userIndex = -2 - index;
  }
  body.setCollisionShape(shape);
  body.setUserIndex(userIndex);
  body.setUserIndex2(index);

  float mass = rb.simulatedMass();
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    if (shape == &emptyShape)
      inertia = btVector3(1, 1, 1) * (mass / 6);  // a unit cube
    else
      shape->calculateLocalInertia(mass, inertia);
  }
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();

  bool wasSimulated = !b.kinematic;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  int group;
  if (rb.kinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
    group = kKinematic;
  } else {
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    group = kDynamic;
  }
  body.setCollisionFlags(flags);
  body.setFlags(rb.useGravity_ ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
  body.setDamping(dampingFor(rb.drag_), dampingFor(rb.angularDrag_));
  if (!(pose == b.last) || !b.inBullet) {
    body.setWorldTransform(toBt(pose));
    body.setInterpolationWorldTransform(body.getWorldTransform());
  }
  world.addRigidBody(&body, group, maskOf(group));
  if (!b.inBullet) liveBodies.push_back(index);
  b.inBullet = true;
  b.kinematic = rb.kinematic_;
  b.last = pose;
  if (!wasSimulated && !rb.kinematic_) {
    // Velocities and impulses given while the body was out of the simulation.
    body.setLinearVelocity(toBt(rb.velocity_));
    body.setAngularVelocity(toBt(rb.angularVelocity_));
    body.applyTorqueImpulse(toBt(rb.pendingAngularImpulse_));
    rb.velocity_ = rb.angularVelocity_ = rb.pendingAngularImpulse_ = {};
  }
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Impl::pollParents() {
  for (std::size_t s = 0; s < colliders.size(); ++s) {
    ColliderRec& c = colliders[s];
    if (c.inUse && !c.dead && c.collider->gameObject().parent() != c.parentSeen)
      queueCollider(static_cast<int>(s));
  }
}

void PhysicsWorld::Impl::pushPoses() {
  for (int index : liveBodies) {
    BodyRec& b = bodies[static_cast<std::size_t>(index)];
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Pose pose = poseOf(rb.transform());
    if (!(pose == b.last)) {
      // Moved by code: a dynamic body is teleported, a kinematic one swept (Bullet derives its
      // velocity from the previous pose, so it pushes what is in the way).
      body.setWorldTransform(toBt(pose));
      if (!b.kinematic) {
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
      }
      b.last = pose;
    }
    if (!b.childObjects.empty()) {
      bool moved = false;
      for (int i : b.childObjects) {
        ColliderRec& c = colliders[static_cast<std::size_t>(b.solids[static_cast<std::size_t>(i)])];
        GameObject& object = c.collider->gameObject();
        if (chainMatches(object, rb.gameObject(), c.chain)) continue;
        c.chain = chainOf(object, rb.gameObject());
        c.local = toBt(pose).inverse() * toBt(poseOf(object.transform())) * offsetBy(c.offset);
        b.compound->updateChildTransform(i, c.local, false);
        moved = true;
      }
      if (moved) {
        b.compound->recalculateLocalAabb();
        body.activate(true);
      }
    }
    if (rb.hasForces_) {
      if (!b.kinematic) {
        body.applyCentralForce(toBt(rb.force_));
        btVector3 torque = toBt(rb.torque_);
        if (rb.angularAcceleration_ != Vec3{}) {
          // τ = I·α with the inertia in the body's own axes.
          const btMatrix3x3& basis = body.getWorldTransform().getBasis();
          btVector3 local = basis.transpose() * toBt(rb.angularAcceleration_);
          torque += basis * (local * body.getLocalInertia());
        }
        body.applyTorque(torque);
        body.activate(true);
      }
      rb.force_ = rb.torque_ = rb.angularAcceleration_ = {};
      rb.hasForces_ = false;
    }
    b.preVelocity = b.kinematic ? Vec3{} : toVec(body.getLinearVelocity());
    b.wasActive = body.isActive();
  }
  for (int slot : ownSlots) {
    ColliderRec& c = colliders[static_cast<std::size_t>(slot)];
    Pose pose = poseOf(c.collider->transform());
    if (pose == c.last) continue;
    c.object->setWorldTransform(toBt(pose) * offsetBy(c.offset));
    world.updateSingleAabb(c.object.get());
    c.last = pose;
  }
}

void PhysicsWorld::Impl::pullPoses() {
  for (int index : liveBodies) {
    BodyRec& b = bodies[static_cast<std::size_t>(index)];
    if (b.kinematic) continue;
    btRigidBody& body = *b.body;
    // A body that fell asleep in this step still moved in it.
    if (!b.wasActive && !body.isActive()) continue;
    const btTransform& t = body.getWorldTransform();
    Transform& tr = b.rb->transform();
    tr.setPosition(toVec(t.getOrigin()));
    tr.setRotation(toQuat(t.getRotation()));
    b.last = poseOf(tr);
  }
}

int PhysicsWorld::Impl::childSlot(int userIndex, int child) const {
  if (userIndex >= 0) return userIndex;
  int index = -2 - userIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= bodies.size()) return -1;
  const BodyRec& b = bodies[static_cast<std::size_t>(index)];
  if (child < 0 || static_cast<std::size_t>(child) >= b.solids.size()) return -1;
  return b.solids[static_cast<std::size_t>(child)];
}

void PhysicsWorld::Impl::addTouch(int a, int b, const btPersistentManifold* m, int point) {
  if (a == b) return;
  bool trigger = colliders[static_cast<std::size_t>(a)].trigger ||
                 colliders[static_cast<std::size_t>(b)].trigger;
  if (a < b)
    current.push_back({keyOf(a, b, trigger), m, point, true});
  else
    current.push_back({keyOf(b, a, trigger), m, point, false});
}

void PhysicsWorld::Impl::collect() {
  current.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    int userA = m->getBody0()->getUserIndex();
    int userB = m->getBody1()->getUserIndex();
    if (userA == -1 || userB == -1) continue;  // not a collider of this world
    if (userA >= 0 && userB >= 0) {
      addTouch(userA, userB, m, 0);
      continue;
    }
    // A compound: each contact point names the child shape it came from.
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      int a = childSlot(userA, pt.m_index0);
      int b = childSlot(userB, pt.m_index1);
      if (a >= 0 && b >= 0) addTouch(a, b, m, p);
    }
  }
  std::sort(current.begin(), current.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key; });
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                current.end());
}

Vec3 PhysicsWorld::Impl::bodyVelocityOf(int slot) const {
  const ColliderRec& c = colliders[static_cast<std::size_t>(slot)];
  if (c.place != Place::Body) return {};
  return bodies[static_cast<std::size_t>(c.body)].preVelocity;
}

void PhysicsWorld::Impl::diffAndDispatch() {
  freeing.swap(dying);
  events.clear();
  std::size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
      std::uint64_t key = previous[i++].key;
      events.push_back({loOf(key), hiOf(key), (key & 1) != 0, false});
    } else if (i == previous.size() || current[j].key < previous[i].key) {
      const Touch& t = current[j++];
      Event e{loOf(t.key), hiOf(t.key), (t.key & 1) != 0, true};
      if (!e.trigger) {
        // Copied now: a hook may change the world and free the manifold.
        const btManifoldPoint& pt = t.manifold->getContactPoint(t.point);
        e.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
        Vec3 towardBody0 = toVec(pt.m_normalWorldOnB);
        e.normalToLo = t.loIsBody0 ? towardBody0 : -towardBody0;
        e.impulse = static_cast<float>(pt.getAppliedImpulse());
        e.velocityLo = bodyVelocityOf(e.lo);
        e.velocityHi = bodyVelocityOf(e.hi);
      }
      events.push_back(e);
    } else {
      ++i;
      ++j;
    }
  }
  previous.swap(current);
  // Exits first, so a collider that leaves one trigger and enters another is never in both.
  std::stable_partition(events.begin(), events.end(), [](const Event& e) { return !e.enter; });
  for (const Event& e : events) {
    deliver(e, true);
    deliver(e, false);
  }
  for (int slot : freeing) {
    colliders[static_cast<std::size_t>(slot)] = ColliderRec{};
    freeColliders.push_back(slot);
  }
  freeing.clear();
}

Collider& PhysicsWorld::Impl::goneStandIn(int slot) {
  const ColliderRec& c = colliders[static_cast<std::size_t>(slot)];
  if (!goneCollider) goneCollider = &Collider::makeHidden(*runtime, c.goneName, c.goneTag);
  Collider& standIn = *goneCollider;
  standIn.gameObject().setName(c.goneName);
  standIn.gameObject().setTag(c.goneTag);
  return standIn;
}

void PhysicsWorld::Impl::deliver(const Event& e, bool toLo) {
  int self = toLo ? e.lo : e.hi;
  int other = toLo ? e.hi : e.lo;
  // Looked up per call: hooks may add colliders (the slot table can grow) or remove some.
  Collider* me = colliders[static_cast<std::size_t>(self)].collider;
  if (!me) return;
  Handle<Collider> meHandle(me);
  Collider* them = colliders[static_cast<std::size_t>(other)].collider;
  Handle<Collider> themHandle(them ? them : &goneStandIn(other));
  GameObject& target = me->gameObject();
  Rigidbody* rb = me->attachedRigidbody();
  Handle<GameObject> bodyObject(rb && &rb->gameObject() != &target ? &rb->gameObject() : nullptr);

  if (e.trigger) {
    PhysicsDispatch::deliverTrigger(target, *themHandle, e.enter);
    if (bodyObject && themHandle)
      PhysicsDispatch::deliverTrigger(*bodyObject, *themHandle, e.enter);
    return;
  }
  Collision collision = Collision::with(*themHandle);
  if (e.enter) {
    collision.point = e.point;
    collision.normal = toLo ? e.normalToLo : -e.normalToLo;
    collision.relativeVelocity = toLo ? e.velocityHi - e.velocityLo : e.velocityLo - e.velocityHi;
    collision.impulse = e.impulse;
  }
  PhysicsDispatch::deliverCollision(target, collision, e.enter);
  if (bodyObject && themHandle) {
    collision.collider = themHandle.get();
    PhysicsDispatch::deliverCollision(*bodyObject, collision, e.enter);
  }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(*this, runtime)) {
  for (auto& entry : installedWorlds())
    if (entry.first == &runtime) {
      log("physics: a second world was made for one runtime; the new one replaces the old");
      entry.first = nullptr;
    }
  installedWorlds().emplace_back(&runtime, this);
  runtime.setPhysics(this);
  runtime.forEachObject([this](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
        bodyChanged(*rb);
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled())
        colliderChanged(*col, false);
    }
  });
}

PhysicsWorld::~PhysicsWorld() {
  Impl& w = *impl_;
  for (Attachment* a : std::vector<Attachment*>(w.attachments)) a->worldGone();
  w.attachments.clear();
  for (std::size_t i = 0; i < w.bodies.size(); ++i) {
    Impl::BodyRec& b = w.bodies[i];
    if (!b.inUse) continue;
    w.removeBody(static_cast<int>(i));
    b.rb->world_ = nullptr;
    b.rb->record_ = -1;
  }
  for (std::size_t s = 0; s < w.colliders.size(); ++s) {
    Impl::ColliderRec& c = w.colliders[s];
    if (!c.inUse) continue;
    w.unplace(static_cast<int>(s));
    if (c.collider) {
      c.collider->world_ = nullptr;
      c.collider->slot_ = -1;
    }
  }
  w.graveyard.clear();
  auto& worlds = installedWorlds();
  for (auto it = worlds.begin(); it != worlds.end(); ++it)
    if (it->second == this) {
      if (it->first) w.runtime->setPhysics(nullptr);
      worlds.erase(it);
      break;
    }
}

PhysicsWorld* PhysicsWorld::of(const Runtime& runtime) {
  for (auto& entry : installedWorlds())
    if (entry.first == &runtime) return entry.second;
  return nullptr;
}

Runtime& PhysicsWorld::runtime() const {
  return *impl_->runtime;
}

void PhysicsWorld::step(float fixedDelta) {
  Impl& w = *impl_;
  w.pollParents();
  flush();
  w.pushPoses();
  for (std::size_t i = 0; i < w.attachments.size(); ++i) w.attachments[i]->beforeStep(*this);
  w.world.stepSimulation(fixedDelta, 0);
  w.pullPoses();
  w.collect();
  w.diffAndDispatch();
}

void PhysicsWorld::flush() {
  Impl& w = *impl_;
  if (w.dirtyBodies.empty() && w.dirtyColliders.empty() && w.dirtyShapes.empty()) return;
  // Bodies first: colliders then find the body they belong to.
  for (std::size_t i = 0; i < w.dirtyBodies.size(); ++i) w.refreshBody(w.dirtyBodies[i]);
  w.dirtyBodies.clear();
  for (std::size_t i = 0; i < w.dirtyColliders.size(); ++i) w.placeCollider(w.dirtyColliders[i]);
  w.dirtyColliders.clear();
  for (std::size_t i = 0; i < w.dirtyShapes.size(); ++i) w.rebuildBody(w.dirtyShapes[i]);
  w.dirtyShapes.clear();
  w.graveyard.clear();
}

Vec3 PhysicsWorld::gravity() const {
  return toVec(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 gravity) {
  Impl& w = *impl_;
  w.world.setGravity(toBt(gravity));
  for (int index : w.liveBodies) {
    Impl::BodyRec& b = w.bodies[static_cast<std::size_t>(index)];
    if (b.kinematic || !b.rb->useGravity_) continue;
    b.body->setGravity(toBt(gravity));
    b.body->activate(true);
  }
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           int layerMask, bool hitTriggers) {
  constexpr float kLongestRay = 100000.0f;
  Vec3 dir = direction.normalized();
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  float length = std::min(maxDistance, kLongestRay);
  flush();
  Impl& w = *impl_;

  // The closest hit whose collider is on an allowed layer and, unless asked, not a trigger.
  struct Closest final : btCollisionWorld::RayResultCallback {
    Closest(const Impl& world, int mask, bool triggers)
        : w(world), layerMask(mask), hitTriggers(triggers) {
      m_collisionFilterGroup = kAllGroups;
      m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == -1) return false;
      return hitTriggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      int user = r.m_collisionObject->getUserIndex();
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      int s = w.childSlot(user, user >= 0 ? 0 : child);
      if (s < 0) return m_closestHitFraction;
      const Impl::ColliderRec& c = w.colliders[static_cast<std::size_t>(s)];
      if (!c.collider || (c.trigger && !hitTriggers)) return m_closestHitFraction;
      int layer = c.collider->gameObject().layer();
      if (layer < 0 || layer >= 32 || !((static_cast<unsigned>(layerMask) >> layer) & 1u))
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      slot = s;
      normal = normalInWorld
                   ? r.m_hitNormalLocal
                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
    const Impl& w;
    int layerMask;
    bool hitTriggers;
    int slot = -1;
    btVector3 normal{0, 0, 0};
  };

  Closest result(w, layerMask, hitTriggers);
  btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  w.world.rayTest(from, to, result);
  if (result.slot < 0) return false;
  Collider* collider = w.colliders[static_cast<std::size_t>(result.slot)].collider;
  hit.collider = collider;
  hit.rigidbody = collider->attachedRigidbody();
  hit.distance = static_cast<float>(result.m_closestHitFraction) * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = toVec(result.normal).normalized();
  return true;
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return impl_->world;
}

btRigidBody* PhysicsWorld::bulletBody(const Rigidbody& body) const {
  return body.world_ == this ? body.body_ : nullptr;
}

void PhysicsWorld::addAction(btActionInterface* action, const Rigidbody& body) {
  Impl& w = *impl_;
  if (!action || body.world_ != this || body.record_ < 0 || !body.body_) {
    log("physics: an action was added for a body that is not in the world; ignored");
    return;
  }
  if (hasAction(action)) return;
  w.bodies[static_cast<std::size_t>(body.record_)].actions.push_back(action);
  w.world.addAction(action);
}

void PhysicsWorld::removeAction(btActionInterface* action) {
  Impl& w = *impl_;
  for (auto& b : w.bodies) {
    auto it = std::find(b.actions.begin(), b.actions.end(), action);
    if (it == b.actions.end()) continue;
    b.actions.erase(it);
    w.world.removeAction(action);
    return;
  }
}

bool PhysicsWorld::hasAction(const btActionInterface* action) const {
  for (auto& b : impl_->bodies)
    if (std::find(b.actions.begin(), b.actions.end(), action) != b.actions.end()) return true;
  return false;
}

void PhysicsWorld::addAttachment(Attachment* attachment) {
  auto& list = impl_->attachments;
  if (attachment && std::find(list.begin(), list.end(), attachment) == list.end())
    list.push_back(attachment);
}

void PhysicsWorld::removeAttachment(Attachment* attachment) {
  eraseValue(impl_->attachments, attachment);
}

std::size_t PhysicsWorld::touchingPairs() const {
  return impl_->previous.size();
}

std::size_t PhysicsWorld::bodyCount() const {
  return impl_->liveBodies.size();
}

// ---------------------------------------------------------------- registration hooks

void PhysicsWorld::colliderChanged(Collider& collider, bool shapeChanged) {
  Impl& w = *impl_;
  if (collider.world_ && collider.world_ != this) return;
  if (!collider.world_) {
    int slot = w.newColliderSlot();
    Impl::ColliderRec& c = w.colliders[static_cast<std::size_t>(slot)];
    c.collider = &collider;
    c.inUse = true;
    collider.world_ = this;
    collider.slot_ = slot;
  }
  if (shapeChanged) w.colliders[static_cast<std::size_t>(collider.slot_)].rebuild = true;
  w.queueCollider(collider.slot_);
}

void PhysicsWorld::colliderGone(Collider& collider) {
  Impl& w = *impl_;
  if (collider.world_ != this) return;
  int slot = collider.slot_;
  w.unplace(slot);
  Impl::ColliderRec& c = w.colliders[static_cast<std::size_t>(slot)];
  c.collider = nullptr;
  c.dead = true;
  if (collider.attached()) {
    c.goneName = collider.gameObject().name();
    c.goneTag = collider.gameObject().tag();
  }
  w.dying.push_back(slot);
  collider.world_ = nullptr;
  collider.slot_ = -1;
}

bool PhysicsWorld::colliderPlaced(int slot) const {
  if (slot < 0 || static_cast<std::size_t>(slot) >= impl_->colliders.size()) return false;
  const Impl::ColliderRec& c = impl_->colliders[static_cast<std::size_t>(slot)];
  return c.place != Impl::Place::None &&
         (c.place == Impl::Place::Own || impl_->bodies[static_cast<std::size_t>(c.body)].inBullet);
}

void PhysicsWorld::bodyChanged(Rigidbody& body) {
  Impl& w = *impl_;
  if (body.world_ && body.world_ != this) return;
  if (!body.world_) {
    int index = w.newBodySlot();
    Impl::BodyRec& b = w.bodies[static_cast<std::size_t>(index)];
    b.rb = &body;
    b.inUse = true;
    body.world_ = this;
    body.record_ = index;
  }
  w.queueBody(body.record_);
}

void PhysicsWorld::bodyGone(Rigidbody& body) {
  Impl& w = *impl_;
  if (body.world_ != this) return;
  int index = body.record_;
  w.removeBody(index);
  w.bodies[static_cast<std::size_t>(index)] = Impl::BodyRec{};
  w.freeBodies.push_back(index);
  body.world_ = nullptr;
  body.record_ = -1;
  body.body_ = nullptr;
}

void PhysicsWorld::teleport(Rigidbody& body) {
  Impl& w = *impl_;
  if (body.world_ != this || body.record_ < 0) return;
  Impl::BodyRec& b = w.bodies[static_cast<std::size_t>(body.record_)];
  if (!b.body) return;
  Pose pose = poseOf(body.transform());
  b.body->setWorldTransform(toBt(pose));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  if (b.inBullet) w.world.updateSingleAabb(b.body.get());
  if (!b.kinematic) b.body->activate(true);
  b.last = pose;
}

}  // namespace engine
