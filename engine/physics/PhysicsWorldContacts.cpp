#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physicsworld;

int PhysicsWorld::Impl::childSlot(int userIndex, int child) const {
  if (userIndex >= 0) return userIndex;
  // Objects outside the world's colliders (user index -1) are skipped before this, and body
  // records are never removed from the table, only reset.
  int index = -2 - userIndex;
  const bool known = index >= 0 && static_cast<std::size_t>(index) < bodies.size();
  assert(known && "a compound's user index names a body record");
  if (!known) return -1;
  const BodyRec& b = bodies[static_cast<std::size_t>(index)];
  if (child < 0 || static_cast<std::size_t>(child) >= b.solids.size()) return -1;
  return b.solids[static_cast<std::size_t>(child)];
}

void PhysicsWorld::Impl::addTouch(int a, int b, bool trigger, const btPersistentManifold* m,
                                  int point) {
  if (a == b) return;
  assert(trigger == (colliders[static_cast<std::size_t>(a)].trigger ||
                     colliders[static_cast<std::size_t>(b)].trigger) &&
         "a pair is a trigger pair exactly when one of its Bullet objects has no response");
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
    const btCollisionObject* body0 = m->getBody0();
    const btCollisionObject* body1 = m->getBody1();
    int userA = body0->getUserIndex();
    int userB = body1->getUserIndex();
    if (userA == -1 || userB == -1) continue;  // not a collider of this world
    // Triggers have their own Bullet objects, made without a response; nothing else lacks one.
    // Read here, not from the collider records, which lie apart from each other in memory.
    const bool trigger = !body0->hasContactResponse() || !body1->hasContactResponse();
    if (userA >= 0 && userB >= 0) {
      addTouch(userA, userB, trigger, m, 0);
      continue;
    }
    // A compound: each contact point names the child shape it came from (one child manifold
    // usually names the same ones at every point: they are looked up once per change).
    int index0 = -1, index1 = -1, a = -1, b = -1;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (p == 0 || pt.m_index0 != index0) a = childSlot(userA, index0 = pt.m_index0);
      if (p == 0 || pt.m_index1 != index1) b = childSlot(userB, index1 = pt.m_index1);
      if (a >= 0 && b >= 0) addTouch(a, b, trigger, m, p);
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
  // Exits first, so a collider that leaves one trigger and enters another is never in both;
  // each kind in key order. Two passes, not a partition: that would take a buffer every step.
  for (const bool enters : {false, true})
    for (const Event& e : events) {
      if (e.enter != enters) continue;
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

}  // namespace engine
