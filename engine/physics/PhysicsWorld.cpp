/*
 * Keeps a Bullet world in line with the scene's bodies and colliders and answers ray casts from
 * it. Components report through `bodyChanged` and `colliderChanged`, which give them a record on
 * first contact and queue it; `flush` works off the queues before each step and each ray cast. A
 * step then passes poses in, simulates, reads poses back and reports contact changes. Components
 * hold the index of their record in `link_`, so the link and the record must be set and cleared
 * together.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physicsworld;

// ---------------------------------------------------------------- slot tables

int PhysicsWorld::Impl::newColliderSlot() {
  // A freed slot is used again before the table grows. The reset drops everything the former
  // record held, flags included.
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
  // The flag keeps a slot from being listed twice when a collider changes several times before a
  // flush.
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
  // Separate from `queued`, because a body can wait for a refresh and for a new shape at the same
  // time.
  if (b.shapeQueued) return;
  b.shapeQueued = true;
  dirtyShapes.push_back(index);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(*this, runtime)) {
  world_ = this;
  if (of(runtime))
    log("physics: a second world was made for one runtime; the new one replaces the old");
  runtime.setPhysics(this);
  // Picks up components that went live before this world existed. They are only queued here; the
  // first flush handles them. Inactive ones are left out, and a collider among them reports itself
  // when it is enabled.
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
  // Loops over a copy, so an attachment may take itself off the list during `worldGone`.
  for (Attachment* a : std::vector<Attachment*>(w.attachments)) a->worldGone();
  w.attachments.clear();
  for (std::size_t i = 0; i < w.bodies.size(); ++i) {
    Impl::BodyRec& b = w.bodies[i];
    if (!b.inUse) continue;
    w.removeBody(static_cast<int>(i));
    b.rb->link_->world = nullptr;
    b.rb->link_->record = -1;
  }
  for (std::size_t s = 0; s < w.colliders.size(); ++s) {
    Impl::ColliderRec& c = w.colliders[s];
    if (!c.inUse) continue;
    w.unplace(static_cast<int>(s));
    // The pointer is null in the record of a collider that has already gone. Any other collider
    // may outlive the world, so its link must stop pointing here.
    if (c.collider) {
      c.collider->link_->world = nullptr;
      c.collider->link_->slot = -1;
    }
  }
  w.graveyard.clear();
  // A world replaced by a newer one leaves the newer one installed.
  if (w.runtime->physics() == this) w.runtime->setPhysics(nullptr);
}

PhysicsWorld* PhysicsWorld::of(const Runtime& runtime) {
  // The runtime holds its stepper; the physics world is the only one the engine makes.
  PhysicsStepper* stepper = runtime.physics();
  return stepper ? stepper->asPhysicsWorld() : nullptr;
}

Runtime& PhysicsWorld::runtime() const {
  return *impl_->runtime;
}

void PhysicsWorld::step(float fixedDelta) {
  Impl& w = *impl_;
  // Runs before `flush`, so anything it queues is handled in this same step.
  w.pollParents();
  flush();
  w.pushPoses();
  // Goes by index and reads the size again each time, so an attachment added during `beforeStep`
  // does not break the loop and still gets its call in this step.
  for (std::size_t i = 0; i < w.attachments.size(); ++i) w.attachments[i]->beforeStep(*this);
  // With zero substeps Bullet advances once by exactly `fixedDelta` and carries no leftover time
  // into the next call.
  w.world.stepSimulation(fixedDelta, 0);
  w.pullPoses();
  w.collect();
  w.diffAndDispatch();
}

void PhysicsWorld::flush() {
  Impl& w = *impl_;
  // The usual case for repeated ray casts, which then cost no more than these checks. The loops
  // below go by index and read the size again, so entries added to a list while it is being worked
  // off are handled too.
  if (w.dirtyBodies.empty() && w.dirtyColliders.empty() && w.dirtyShapes.empty()) return;
  // Bodies first: colliders then find the body they belong to.
  for (std::size_t i = 0; i < w.dirtyBodies.size(); ++i) w.refreshBody(w.dirtyBodies[i]);
  w.dirtyBodies.clear();
  for (std::size_t i = 0; i < w.dirtyColliders.size(); ++i) w.placeCollider(w.dirtyColliders[i]);
  w.dirtyColliders.clear();
  // Shapes come last, so a rebuilt body sees the colliders as the loop above has just placed them.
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
  // Bullet's own `setGravity` hands the new value only to bodies that are awake. Sleeping ones get
  // it here and are woken, or they would stay at rest under the old gravity. Kinematic bodies and
  // those with gravity switched off keep what they have.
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
  // A direction that is already of unit length (a transform's forward axis) is taken as it is.
  const float squared = direction.lengthSquared();
  Vec3 dir = std::abs(squared - 1) < 1e-6f ? direction : direction.normalized();
  // Written as a negated comparison so that a NaN distance is turned away as well.
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  // An infinite distance becomes a finite one here, which keeps the end point of the ray finite.
  float length = std::min(maxDistance, kLongestRay);
  flush();
  Impl& w = *impl_;

  // The closest hit whose collider is on an allowed layer and, unless asked, not a trigger.
  struct Closest final : btCollisionWorld::RayResultCallback {
    Closest(const Impl& world, int mask, bool triggers)
        : w(world), layerMask(mask), hitTriggers(triggers) {
      // Bullet's groups do not select layers here. The colliders of one compound can sit on
      // different layers, so that test waits for `addSingleResult`, where the child is known.
      m_collisionFilterGroup = kAllGroups;
      m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // -1 is the index Bullet gives an object by default, so it cannot be traced to a record.
      if (object->getUserIndex() == -1) return false;
      return hitTriggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      int user = r.m_collisionObject->getUserIndex();
      // For a compound Bullet reports the child's index in `m_triangleIndex`. For a triangle mesh
      // the same field is a triangle number, so an object with a user index of 0 or more passes 0
      // as its child instead.
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      int s = w.childSlot(user, user >= 0 ? 0 : child);
      // Returning the unchanged fraction rejects the hit without shortening the ray, so a collider
      // further along can still be found. The rejections below do the same.
      if (s < 0) return m_closestHitFraction;
      const Impl::ColliderRec& c = w.colliders[static_cast<std::size_t>(s)];
      if (!c.collider || (c.trigger && !hitTriggers)) return m_closestHitFraction;
      int layer = c.collider->gameObject().layer();
      // The range check keeps the shift valid, and the unsigned cast lets the mask -1 cover all 32
      // layers. With the default mask ~(1 << 2), layer 2 finds a 0 bit and is rejected.
      if (layer < 0 || layer >= 32 || !((static_cast<unsigned>(layerMask) >> layer) & 1u))
        return m_closestHitFraction;
      // Shortens the ray to this hit. Bullet then passes over anything further away, so the last
      // hit accepted is the closest.
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      slot = s;
      // Some shapes report the normal in the object's own frame; it is turned into world space
      // here.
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
  // The fraction runs from 0 to 1 along the ray: 0.2 on a ray of length 50 is a distance of 10.
  hit.distance = static_cast<float>(result.m_closestHitFraction) * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = toVec(result.normal).normalized();
  return true;
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return impl_->world;
}

btRigidBody* PhysicsWorld::bulletBody(const Rigidbody& body) const {
  return body.link_->world == this ? body.link_->body : nullptr;
}

void PhysicsWorld::addAction(btActionInterface* action, const Rigidbody& body) {
  Impl& w = *impl_;
  assert((body.link_->world != this || body.link_->record >= 0) &&
         "a body in this world has a record");
  // Repeats the assert's condition for builds without asserts, and also covers a body of another
  // world or one that has no Bullet body yet.
  if (!action || body.link_->world != this || body.link_->record < 0 || !body.link_->body) {
    log("physics: an action was added for a body that is not in the world; ignored");
    return;
  }
  // An action is held once at most, across all bodies, so one `removeAction` is enough to take it
  // out.
  if (hasAction(action)) return;
  w.bodies[static_cast<std::size_t>(body.link_->record)].actions.push_back(action);
  w.world.addAction(action);
}

void PhysicsWorld::removeAction(btActionInterface* action) {
  Impl& w = *impl_;
  // The caller does not say which body holds the action, so the records are searched. An unknown
  // action changes nothing.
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
  // Null and repeated attachments are ignored, so each gets a single `beforeStep` call per step.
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
  // A collider registered with another world is left to that world.
  if (collider.link_->world && collider.link_->world != this) return;
  if (!collider.link_->world) {
    int slot = w.newColliderSlot();
    Impl::ColliderRec& c = w.colliders[static_cast<std::size_t>(slot)];
    c.collider = &collider;
    c.inUse = true;
    collider.link_->world = this;
    collider.link_->slot = slot;
  }
  // The flag is only ever raised here, so a later enable or disable cannot cancel a rebuild that
  // is still waiting.
  if (shapeChanged) w.colliders[static_cast<std::size_t>(collider.link_->slot)].rebuild = true;
  w.queueCollider(collider.link_->slot);
}

void PhysicsWorld::colliderGone(Collider& collider) {
  Impl& w = *impl_;
  if (collider.link_->world != this) return;
  int slot = collider.link_->slot;
  // Taken out of Bullet now and not at the next flush, because the collider may be destroyed right
  // after this call.
  w.unplace(slot);
  Impl::ColliderRec& c = w.colliders[static_cast<std::size_t>(slot)];
  c.collider = nullptr;
  c.dead = true;
  // Copied while the object can still be asked; the record stays behind without a collider.
  if (collider.attached()) {
    c.goneName = collider.gameObject().name();
    c.goneTag = collider.gameObject().tag();
  }
  // The slot goes on the dying list and not the free one, so a new collider cannot take it over
  // yet.
  w.dying.push_back(slot);
  collider.link_->world = nullptr;
  collider.link_->slot = -1;
}

bool PhysicsWorld::colliderPlaced(int slot) const {
  // Only a collider of this world asks, with the slot it was given on joining.
  const bool known = slot >= 0 && static_cast<std::size_t>(slot) < impl_->colliders.size();
  assert(known && "a collider in this world has a slot");
  if (!known) return false;
  const Impl::ColliderRec& c = impl_->colliders[static_cast<std::size_t>(slot)];
  // A collider with its own Bullet object counts as soon as it is placed; one that is part of a
  // body counts only while that body is in Bullet.
  return c.place != Impl::Place::None &&
         (c.place == Impl::Place::Own || impl_->bodies[static_cast<std::size_t>(c.body)].inBullet);
}

void PhysicsWorld::bodyChanged(Rigidbody& body) {
  Impl& w = *impl_;
  if (body.link_->world && body.link_->world != this) return;
  if (!body.link_->world) {
    int index = w.newBodySlot();
    Impl::BodyRec& b = w.bodies[static_cast<std::size_t>(index)];
    b.rb = &body;
    b.inUse = true;
    body.link_->world = this;
    body.link_->record = index;
  }
  w.queueBody(body.link_->record);
}

void PhysicsWorld::bodyGone(Rigidbody& body) {
  Impl& w = *impl_;
  if (body.link_->world != this) return;
  int index = body.link_->record;
  // Must come before the reset, which wipes the data of the record. Unlike a collider's slot, the
  // index is free for reuse at once.
  w.removeBody(index);
  w.bodies[static_cast<std::size_t>(index)] = Impl::BodyRec{};
  w.freeBodies.push_back(index);
  body.link_->world = nullptr;
  body.link_->record = -1;
  body.link_->body = nullptr;
}

void PhysicsWorld::teleport(Rigidbody& body) {
  Impl& w = *impl_;
  assert((body.link_->world != this || body.link_->record >= 0) &&
         "a body in this world has a record");
  if (body.link_->world != this || body.link_->record < 0) return;
  Impl::BodyRec& b = w.bodies[static_cast<std::size_t>(body.link_->record)];
  if (!b.body) return;
  Pose pose = poseOf(body.transform());
  b.body->setWorldTransform(toBt(pose));
  // Bullet works out a kinematic body's velocity from the gap between these two transforms, so
  // setting both keeps the jump from counting as motion.
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  // Refreshes the bounds now, so a ray cast before the next step finds the body in its new place.
  if (b.inBullet) w.world.updateSingleAabb(b.body.get());
  // A sleeping body would otherwise stay asleep at the new place, even in mid-air.
  if (!b.kinematic) b.body->activate(true);
  b.last = pose;
}

}  // namespace engine
