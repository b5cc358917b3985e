#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physicsworld;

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
