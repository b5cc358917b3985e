#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physicsworld;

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

  /// The segment from `from` to `to` through the broadphase trees, as the collision world's ray
  /// query walks them: the same culling data worked out the same way, the same leaves in the same
  /// order, each cast against with the same placements. Only the calls through tables between
  /// those steps are left out, which is what a shot casting every tick would pay for.
  struct RayLeaves final : btDbvt::ICollide {
    RayLeaves(const btVector3& from, const btVector3& to, ClosestCollider& closest)
        : result(closest) {
      fromTrans.setIdentity();
      fromTrans.setOrigin(from);
      toTrans.setIdentity();
      toTrans.setOrigin(to);
      btVector3 rayDir = to - from;
      rayDir.normalize();
      // A zero component gets a huge inverse instead of a division by zero.
      for (int i = 0; i < 3; ++i) {
        inverse[i] =
            rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
        signs[i] = inverse[i] < 0.0;
      }
      lambdaMax = rayDir.dot(to - from);
    }
    void Process(const btDbvtNode* leaf) override {
      // A hit at the very origin cannot be beaten.
      if (result.m_closestHitFraction == btScalar(0.f)) return;
      auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!result.needsCollision(object->getBroadphaseHandle())) return;
      btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, object->getCollisionShape(),
                                      object->getWorldTransform(), result);
    }
    ClosestCollider& result;
    btTransform fromTrans, toTrans;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
  };

  Impl& w = *impl_;
  if (!w.dirtyBodies.empty() || !w.dirtyColliders.empty() || !w.dirtyShapes.empty()) flush();

  ClosestCollider result(w, layerMask, hitTriggers);
  const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  RayLeaves leaves(from, to, result);
  // The scratch stack the broadphase keeps for its own ray walks (one walk at a time).
  if (w.broadphase.m_rayTestStacks.size() == 0) w.broadphase.m_rayTestStacks.resize(1);
  btAlignedObjectArray<const btDbvtNode*>& stack = w.broadphase.m_rayTestStacks[0];
  const btVector3 noExpansion(0, 0, 0);
  // The moving tree first, then the standing one, as the broadphase does.
  for (const btDbvt& tree : w.broadphase.m_sets)
    tree.rayTestInternal(tree.m_root, from, to, leaves.inverse, leaves.signs, leaves.lambdaMax,
                         noExpansion, noExpansion, stack, leaves);
  if (result.slot < 0) return false;
  Collider* collider = w.colliders[static_cast<std::size_t>(result.slot)].collider;
  hit.collider = collider;
  hit.rigidbody = collider->attachedRigidbody();
  hit.distance = static_cast<float>(result.m_closestHitFraction) * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = toVec(result.normal).normalized();
  return true;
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
