/*
 * Keeps Bullet's objects in line with the engine's rigid bodies and colliders as these are
 * enabled, disabled, reparented or changed. Work passes through queues: refreshBody creates or
 * drops a body, placeCollider decides whether a collider stands as an object of its own or joins a
 * body, and rebuildBody turns a body's list of solids into one shape and puts it into the
 * simulation. Each stage reads what the one before it left in the body and collider records, so
 * bodies must exist before colliders look for them, and colliders must be listed before shapes are
 * built. Replaced shapes go to a graveyard, since Bullet objects may still point at them.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physicsworld;

namespace {

// A static solid joins the broadphase only, not the world's list of objects: Bullet walks that
// list several times every step (kinematic state, islands, bounds), so each standing box there
// would cost a little every step. Pairs, ray casts and contact tests all find it through the
// broadphase; it is asleep and on no island, as Bullet keeps its own static bodies.
void addStaticSolid(btCollisionWorld& world, btCollisionObject& object, int group, int mask) {
  object.setActivationState(ISLAND_SLEEPING);
  btVector3 min, max;
  // The proxy's box comes from the placement and shape the object has now, so both must be set
  // before this call. A later move has to refresh the box, as pushPoses does.
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  object.setBroadphaseHandle(
      world.getBroadphase()->createProxy(min, max, object.getCollisionShape()->getShapeType(),
                                         &object, group, mask, world.getDispatcher()));
}

void removeStaticSolid(btCollisionWorld& world, btCollisionObject& object) {
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    // Cached pairs refer to the proxy, so they go before it does. Clearing the handle afterwards
    // makes a second call do nothing.
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                          world.getDispatcher());
    world.getBroadphase()->destroyProxy(proxy, world.getDispatcher());
    object.setBroadphaseHandle(nullptr);
  }
}

// Bullet's default filter pairs two objects only if each one's mask holds the other's group. A
// static solid and a kinematic body therefore never pair, although other masks are wide open, and
// neither do two kinematic bodies.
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

/// Bullet's damping factor per second giving velocity × 1 / (1 + drag·dt) per fixed step.
btScalar dampingFor(float drag) {
  if (drag <= 0) return 0;
  const double dt = Runtime::kFixedDelta;
  double perStep = 1.0 / (1.0 + drag * dt);
  // Bullet scales velocity by (1 - damping)^dt in a step, so the per-step factor is raised to 1/dt
  // to cancel that exponent. With a dt of 0.02, for example, drag 1 gives 1/1.02 = 0.980 per step,
  // 0.980^50 is about 0.37, and the damping is about 0.63.
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

// Settles only whether the Bullet body exists. Shape, mass, flags and entry into the world are
// left to rebuildBody through queueShape, so a new body is not simulated until that has run.
void PhysicsWorld::Impl::refreshBody(int index) {
  BodyRec& b = bodies[static_cast<std::size_t>(index)];
  b.queued = false;
  if (!b.inUse) return;
  Rigidbody& rb = *b.rb;
  bool want = rb.isActiveAndEnabled();
  if (want && !b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &emptyShape);
    b.body = std::make_unique<btRigidBody>(info);
    // -1 means no collider answers for this object, and ray casts and overlap queries skip it.
    // rebuildBody replaces the value once there are solids.
    b.body->setUserIndex(-1);
    b.body->setUserIndex2(index);
    b.body->setWorldTransform(toBt(poseOf(rb.transform())));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.kinematic = true;  // not yet simulated: the first rebuild hands over stored velocities
    rb.link_->body = b.body.get();
    // Colliders below may have been static or on a body further up: let them find this one.
    std::vector<Collider*> below;
    rb.gameObject().getComponentsInChildren<Collider>(below, true);
    for (Collider* c : below)
      if (c->link_->world == owner) queueCollider(c->link_->slot);
    // Queued even if no collider turns up: a body without solids still has to enter the
    // simulation, with the empty shape.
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
  // Actions leave the world first, while the body they were registered for still exists.
  for (btActionInterface* a : b.actions) world.removeAction(a);
  b.actions.clear();
  if (b.inBullet) {
    world.removeRigidBody(b.body.get());
    b.inBullet = false;
    eraseValue(liveBodies, index);
  }
  if (Rigidbody* rb = b.rb) {
    // Velocities are saved for a later rebuild only if Bullet was really simulating the body. One
    // that was never rebuilt still has b.kinematic set, so the stored velocities it is waiting to
    // receive are not overwritten with zeros.
    if (!b.kinematic && !rb->kinematic_) {
      rb->motion_->velocity = toVec(b.body->getLinearVelocity());
      rb->motion_->angularVelocity = toVec(b.body->getAngularVelocity());
    }
    rb->link_->body = nullptr;
  }
  // Its colliders look for a new home: a body further up, static, or none.
  std::vector<int> members = b.solids;
  // The loop below needs this copy because unplace erases slots from the body's own lists.
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  for (int slot : members) {
    // As b.body is still set here, this also queues a shape rebuild for the dying body;
    // rebuildBody returns early when it finds no body.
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
    // The object must leave the way it came in: triggers are in the world's object list, static
    // solids in the broadphase only. c.trigger must therefore still hold the old kind, which is
    // why placeCollider updates it after calling unplace.
    if (c.trigger)
      world.removeCollisionObject(c.object.get());
    else
      removeStaticSolid(world, *c.object);
    c.object.reset();
    std::erase_if(ownSlots, [slot](const OwnSlot& o) { return o.slot == slot; });
    if (c.body >= 0) eraseValue(bodies[static_cast<std::size_t>(c.body)].triggers, slot);
  } else if (c.place == Place::Body) {
    BodyRec& b = bodies[static_cast<std::size_t>(c.body)];
    eraseValue(b.solids, slot);
    if (b.body) queueShape(c.body);
  }
  // A body that used this shape, directly or inside its compound, keeps pointing at it until
  // rebuildBody assigns another, so the shape has to outlive this call.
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
    // A rigid body that is disabled, or belongs to another world, has no usable record here, so
    // its solid colliders are placed as static ones.
    if (rb && rb->link_->world == owner && rb->link_->record >= 0 &&
        bodies[static_cast<std::size_t>(rb->link_->record)].body)
      body = rb->link_->record;
  }
  Place place = Place::None;
  if (want) {
    // A trigger gets its own object even under a body, because a body's shape holds solids only.
    if (col.isTrigger() || body < 0) {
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
  // Noted before the early return; otherwise pollParents would queue an unchanged collider again
  // at every later parent change.
  c.parentSeen = col.gameObject().parent();
  if (place == c.place && body == c.body && col.isTrigger() == c.trigger && !c.rebuild) return;

  unplace(slot);
  c.rebuild = false;
  c.trigger = col.isTrigger();
  if (place == Place::None) return;
  Vec3 lossy = col.transform().lossyScale();
  // Shapes need positive sizes, while the offset keeps the sign of the scale: a lossy x of -2
  // gives a size of 2, but the center is still scaled by -2.
  Vec3 size{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
  c.shape = col.makeShape(size);
  // The place stays None, so the comparison above fails next time the collider is queued and the
  // shape is tried again.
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
    // A trigger attached to a body moves with it, hence kinematic; one without a body is static.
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
    addStaticSolid(world, *c.object, group, maskOf(group));
  }
  c.last = pose;
  c.place = Place::Own;
  c.body = body;
  // Both stamps start at zero instead of the current values, so pushPoses compares the real pose
  // with c.last once the stamps differ from zero. The entry keeps a pointer to the transform and
  // must be erased by unplace before the collider goes.
  ownSlots.push_back({slot, &c.collider->transform(), 0, &topOf(c.collider->gameObject()), 0});
  if (body >= 0) bodies[static_cast<std::size_t>(body)].triggers.push_back(slot);
}

// Records the local placements from an object up to, but not including, the body's object. Being
// local, they stay the same when the whole body moves and change only when a part shifts relative
// to it.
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
    // Running out of recorded links means the hierarchy has grown deeper; the final size check
    // catches one that has become shallower.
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
  // b.inBullet stays true through this removal, so the code below can tell a re-added body,
  // already in liveBodies, from a new one.
  if (b.inBullet) world.removeRigidBody(&body);

  Pose pose = poseOf(rb.transform());
  btTransform inverse = toBt(pose).inverse();
  if (b.compound) graveyard.push_back(std::move(b.compound));
  b.childObjects.clear();
  btCollisionShape* shape = &emptyShape;
  int userIndex = -1;
  if (b.solids.size() == 1) {
    ColliderRec& c = colliders[static_cast<std::size_t>(b.solids[0])];
    // A lone collider on the body's own object with no offset needs no compound, and its slot
    // serves directly as the user index.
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
      // Placement relative to the body: without rotation, a body at x = 10, a child at x = 12 and
      // an offset of 1 give a local x of 3. Children are added in the order of b.solids, so an
      // index in childObjects is valid for both lists.
      c.local = inverse * toBt(poseOf(object.transform())) * offsetBy(c.offset);
      b.compound->addChildShape(c.local, c.shape.get());
      if (&object != &rb.gameObject()) {
        c.chain = chainOf(object, rb.gameObject());
        b.childObjects.push_back(static_cast<int>(i));
      }
    }
    shape = b.compound.get();
    // Compounds use values from -2 down, clear of slots (0 and up) and of -1: body 0 becomes -2,
    // body 3 becomes -5.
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
  // Read after setMassProps, which marks a body of zero mass as static; that mark is cleared here
  // and the kind set afresh.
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
    // activate cannot lift DISABLE_DEACTIVATION, so a body that was kinematic has to be forced out
    // of it to be able to sleep again.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    group = kDynamic;
  }
  body.setCollisionFlags(flags);
  // Must precede addRigidBody, which gives the world's gravity to a body without this flag. The
  // flag only stops that, so gravity from an earlier stay is zeroed separately.
  body.setFlags(rb.useGravity_ ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
  body.setDamping(dampingFor(rb.drag_), dampingFor(rb.angularDrag_));
  // A body already simulated and not moved by code keeps Bullet's own transform and interpolation
  // state through the rebuild.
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
    body.setLinearVelocity(toBt(rb.motion_->velocity));
    body.setAngularVelocity(toBt(rb.motion_->angularVelocity));
    body.applyTorqueImpulse(toBt(rb.motion_->pendingAngularImpulse));
    // Cleared once handed over, so the same impulse is not applied again after the body next
    // leaves and re-enters the simulation.
    rb.motion_->velocity = rb.motion_->angularVelocity = rb.motion_->pendingAngularImpulse = {};
  }
}

void PhysicsWorld::Impl::pollParents() {
  // Nothing to look at while no object anywhere changed parents.
  const std::uint64_t changes = GameObject::parentChanges();
  if (changes == parentChangesSeen) return;
  parentChangesSeen = changes;
  for (std::size_t s = 0; s < colliders.size(); ++s) {
    // Only queues: placeCollider finds the new body, if any, and records the new parent.
    ColliderRec& c = colliders[s];
    if (c.inUse && !c.dead && c.collider->gameObject().parent() != c.parentSeen)
      queueCollider(static_cast<int>(s));
  }
}

}  // namespace engine
