#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physicsworld;

namespace {

/// A segment's culling data for the broadphase trees, worked out as the collision world's ray
/// query works it out, and its test against a tree node's box, as that query's (`btRayAabb2`
/// with no expansion of the box), spelled out so that it is inlined into the walk.
struct RaySegment {
  RaySegment(const btVector3& rayFrom, const btVector3& rayTo) : from(rayFrom) {
    btVector3 rayDir = rayTo - rayFrom;
    rayDir.normalize();
    // The three inverses side by side: each lane is the same division as one on its own. A zero
    // component gets a huge inverse instead of a division by zero.
    using Lanes = btScalar __attribute__((vector_size(4 * sizeof(btScalar))));
    const Lanes d = {rayDir[0], rayDir[1], rayDir[2], btScalar(1.0)};
    const Lanes ones = {btScalar(1.0), btScalar(1.0), btScalar(1.0), btScalar(1.0)};
    const Lanes large = {btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT),
                         btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT)};
    const Lanes inv = d == btScalar(0.0) ? large : ones / d;
    for (int i = 0; i < 3; ++i) {
      inverse[i] = inv[i];
      negative[i] = inv[i] < 0.0;
    }
    lambdaMax = rayDir.dot(rayTo - rayFrom);
  }

  [[gnu::always_inline]] bool crosses(const btDbvtAabbMm& box) const {
    const btVector3& lo = box.Mins();
    const btVector3& hi = box.Maxs();
    btScalar tmin = ((negative[0] ? hi : lo).getX() - from.getX()) * inverse[0];
    btScalar tmax = ((negative[0] ? lo : hi).getX() - from.getX()) * inverse[0];
    const btScalar tymin = ((negative[1] ? hi : lo).getY() - from.getY()) * inverse[1];
    const btScalar tymax = ((negative[1] ? lo : hi).getY() - from.getY()) * inverse[1];
    if ((tmin > tymax) || (tymin > tmax)) return false;
    if (tymin > tmin) tmin = tymin;
    if (tymax < tmax) tmax = tymax;
    const btScalar tzmin = ((negative[2] ? hi : lo).getZ() - from.getZ()) * inverse[2];
    const btScalar tzmax = ((negative[2] ? lo : hi).getZ() - from.getZ()) * inverse[2];
    if ((tmin > tzmax) || (tzmin > tmax)) return false;
    if (tzmin > tmin) tmin = tzmin;
    if (tzmax < tmax) tmax = tzmax;
    return (tmin < lambdaMax) && (tmax > btScalar(0.f));
  }

  btVector3 from;
  btScalar inverse[3];
  bool negative[3];
  btScalar lambdaMax;
};

/// The squared distance between the segments `p0`-`p1` and `q0`-`q1`.
btScalar segmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                          const btVector3& q1) {
  const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  constexpr btScalar kTiny = btScalar(1e-12);
  btScalar s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return r.dot(r);
  if (a <= kTiny) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > kTiny ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  const btVector3 gap = (p0 + d1 * s) - (q0 + d2 * t);
  return gap.dot(gap);
}

/// False when the segment `from`-`to` passes clearly wide of a round shape (a sphere or a
/// capsule, whose surface is its radius around a point or an axis) placed at `place`: Bullet's
/// cast against it would find nothing. Every other shape may be hit. The slack is well beyond
/// both this test's rounding and the cast's own tolerance, so only clear misses are left out.
bool roundMayBeHit(const btCollisionShape& shape, const btTransform& place, const btVector3& from,
                   const btVector3& to) {
  btVector3 a, b;
  btScalar radius;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      radius = static_cast<const btSphereShape&>(shape).getRadius();
      a = b = place.getOrigin();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      radius = capsule.getRadius();
      btVector3 half(0, 0, 0);
      half[capsule.getUpAxis()] = capsule.getHalfHeight();
      a = place * half;
      b = place * -half;
      break;
    }
    default:
      return true;
  }
  radius = std::max(radius, shape.getMargin());
  const btScalar reach = radius * btScalar(1.001) + btScalar(0.05);
  return segmentDistance2(from, to, a, b) <= reach * reach;
}

/// False when the segment clearly misses every part of `object`'s shape (see `roundMayBeHit`);
/// a compound is looked into when it has a few parts.
bool mayBeHit(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& place = object.getWorldTransform();
  if (!shape.isCompound()) return roundMayBeHit(shape, place, from, to);
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  const int parts = compound.getNumChildShapes();
  if (parts > 8) return true;
  for (int i = 0; i < parts; ++i)
    if (roundMayBeHit(*compound.getChildShape(i), place * compound.getChildTransform(i), from, to))
      return true;
  return false;
}

}  // namespace

bool PhysicsWorld::raycastDirect(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                                 int layerMask, bool hitTriggers) {
  constexpr float kLongestRay = 100000.0f;
  // A direction that is already of unit length (a transform's forward axis) is taken as it is.
  const float squared = direction.lengthSquared();
  Vec3 dir = std::abs(squared - 1) < 1e-6f ? direction : direction.normalized();
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  float length = std::min(maxDistance, kLongestRay);
  /// The closest hit whose collider is on an allowed layer and, unless asked, not a trigger.
  struct ClosestCollider final : btCollisionWorld::RayResultCallback {
    ClosestCollider(const Impl& world, int mask, bool triggers)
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

  Impl& w = *impl_;
  if (!w.dirtyBodies.empty() || !w.dirtyColliders.empty() || !w.dirtyShapes.empty()) flush();

  // The segment goes through the broadphase trees as the collision world's ray query takes it:
  // the same culling data worked out the same way, the same boxes tested in the same order, the
  // same leaves cast against with the same placements. What is left out is the query's set-up
  // before the first box is tested (the placements of the segment's ends, made here only once a
  // leaf is reached, which most casts never do) and its calls through tables.
  const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  const RaySegment ray(from, to);
  auto crossed = [&ray](const btDbvtNode* node) { return ray.crosses(node->volume); };
  // A segment that crosses neither tree's box (such as a shot in open air above the scenery)
  // is done here, with the same test the walk starts with; the rest is set up only for one that
  // goes in, out of the way of the short path.
  const btDbvt* trees = w.broadphase.m_sets;
  if (!(trees[0].m_root && crossed(trees[0].m_root)) &&
      !(trees[1].m_root && crossed(trees[1].m_root)))
    return false;
  auto walk = [&]() __attribute__((noinline)) {
    ClosestCollider result(w, layerMask, hitTriggers);
    bool placed = false;
    btTransform fromTrans, toTrans;
    auto leaf = [&](const btDbvtNode* node) {
      if (!placed) {
        placed = true;
        fromTrans.setIdentity();
        fromTrans.setOrigin(from);
        toTrans.setIdentity();
        toTrans.setOrigin(to);
      }
      // A hit at the very origin cannot be beaten.
      if (result.m_closestHitFraction == btScalar(0.f)) return;
      auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!result.needsCollision(object->getBroadphaseHandle())) return;
      // Bullet's cast against a round shape the segment passes well wide of finds nothing.
      if (!mayBeHit(*object, from, to)) return;
      btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, object->getCollisionShape(),
                                      object->getWorldTransform(), result);
    };

    // The moving tree first, then the standing one, as the broadphase does; in each, depth first,
    // the second child before the first. The stack is the one the broadphase keeps for its own
    // ray walks (one walk at a time), grown as it grows it.
    btAlignedObjectArray<btAlignedObjectArray<const btDbvtNode*>>& stacks =
        w.broadphase.m_rayTestStacks;
    for (const btDbvt& tree : w.broadphase.m_sets) {
      if (!tree.m_root || !crossed(tree.m_root)) continue;
      if (tree.m_root->isleaf()) {
        leaf(tree.m_root);
        continue;
      }
      if (stacks.size() == 0) stacks.resize(1);
      btAlignedObjectArray<const btDbvtNode*>& stack = stacks[0];
      if (stack.size() < btDbvt::DOUBLE_STACKSIZE) stack.resize(btDbvt::DOUBLE_STACKSIZE);
      int depth = 0;
      stack[depth++] = tree.m_root->childs[0];
      stack[depth++] = tree.m_root->childs[1];
      while (depth > 0) {
        const btDbvtNode* node = stack[--depth];
        if (!crossed(node)) continue;
        if (node->isleaf()) {
          leaf(node);
          continue;
        }
        if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
        stack[depth++] = node->childs[0];
        stack[depth++] = node->childs[1];
      }
    }
    if (result.slot < 0) return false;
    Collider* collider = w.colliders[static_cast<std::size_t>(result.slot)].collider;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.distance = static_cast<float>(result.m_closestHitFraction) * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = toVec(result.normal).normalized();
    return true;
  };
  return walk();
}

std::size_t PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                        int layerMask, bool hitTriggers) {
  out.clear();
  if (!(radius > 0) || !std::isfinite(radius)) return 0;
  flush();
  Impl& w = *impl_;
  w.querySlots.clear();

  // Every collider slot the sphere touches, on an allowed layer and, unless asked, solid.
  struct Gather final : btCollisionWorld::ContactResultCallback {
    Gather(Impl& world, const btCollisionObject& probe, int mask, bool triggers)
        : w(world), self(&probe), layerMask(mask), hitTriggers(triggers) {
      m_collisionFilterGroup = kAllGroups;
      m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object == self || object->getUserIndex() == -1) return false;
      return hitTriggers || object->hasContactResponse();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int /*p0*/,
                             int index0, const btCollisionObjectWrapper* b, int /*p1*/,
                             int index1) override {
      if (cp.getDistance() > 0) return 0;
      const bool selfIsA = a->getCollisionObject() == self;
      const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
      int user = other->getUserIndex();
      int s = w.childSlot(user, user >= 0 ? 0 : (selfIsA ? index1 : index0));
      if (s < 0) return 0;
      const Impl::ColliderRec& c = w.colliders[static_cast<std::size_t>(s)];
      if (!c.collider || c.dead || (c.trigger && !hitTriggers)) return 0;
      int layer = c.collider->gameObject().layer();
      if (layer < 0 || layer >= 32 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return 0;
      w.querySlots.push_back(s);
      return 0;
    }
    Impl& w;
    const btCollisionObject* self;
    int layerMask;
    bool hitTriggers;
  };

  btSphereShape sphere(static_cast<btScalar>(radius));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  Gather gather(w, probe, layerMask, hitTriggers);
  w.world.contactTest(&probe, gather);

  // A collider touched at several points (or through several children) is listed once, in
  // slot order, so the answer does not depend on Bullet's pair order.
  std::sort(w.querySlots.begin(), w.querySlots.end());
  w.querySlots.erase(std::unique(w.querySlots.begin(), w.querySlots.end()), w.querySlots.end());
  for (int s : w.querySlots) out.push_back(w.colliders[static_cast<std::size_t>(s)].collider);
  return out.size();
}

}  // namespace engine
