#include "engine/physics/SettledTriggerPairs.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <atomic>
#include <cstddef>
#include <new>

namespace engine::physicsworld {

namespace {

std::atomic<long long> skippedTests{0};

/// One side as the pair's last test saw it. Only Bullet moves dynamic bodies (without bumping
/// their revision), so a dynamic side is never taken as unchanged.
struct Seen {
  const btCollisionObject* object = nullptr;
  const btCollisionShape* shape = nullptr;
  int revision = 0;

  void take(const btCollisionObjectWrapper& side) {
    object = side.getCollisionObject();
    shape = side.getCollisionShape();
    revision = object->getUpdateRevisionInternal();
  }
  bool same(const btCollisionObjectWrapper& side) const {
    const btCollisionObject* o = side.getCollisionObject();
    return o == object && side.getCollisionShape() == shape &&
           o->getUpdateRevisionInternal() == revision && o->isStaticOrKinematicObject();
  }
};

/// The wrapped algorithm of one trigger pair, and what its last test saw.
class Settled final : public btCollisionAlgorithm {
 public:
  Settled(const btCollisionAlgorithmConstructionInfo& info, btCollisionAlgorithm* inner)
      : btCollisionAlgorithm(info), inner_(inner) {}
  ~Settled() override {
    inner_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(inner_);
  }
  Settled(const Settled&) = delete;
  Settled& operator=(const Settled&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override {
    // A side made solid since the pair began is left to Bullet, as a pair of solids is.
    const bool trigger = !body0->getCollisionObject()->hasContactResponse() ||
                         !body1->getCollisionObject()->hasContactResponse();
    if (trigger && tested_ && seen0_.same(*body0) && seen1_.same(*body1)) {
      skippedTests.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    inner_->processCollision(body0, body1, info, result);
    tested_ = true;
    seen0_.take(*body0);
    seen1_.take(*body1);
  }
  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override {
    return inner_->calculateTimeOfImpact(body0, body1, info, result);
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    inner_->getAllContactManifolds(manifolds);
  }

 private:
  btCollisionAlgorithm* inner_;
  bool tested_ = false;
  Seen seen0_, seen1_;
};

}  // namespace

SettledTriggerPairs::SettledTriggerPairs(btCollisionDispatcher& dispatcher,
                                         btCollisionConfiguration& config)
    : creates_(static_cast<std::size_t>(MAX_BROADPHASE_COLLISION_TYPES) *
               MAX_BROADPHASE_COLLISION_TYPES) {
  for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i)
    for (int j = 0; j < MAX_BROADPHASE_COLLISION_TYPES; ++j) {
      btCollisionAlgorithmCreateFunc* inner = config.getCollisionAlgorithmCreateFunc(i, j);
      if (!inner) continue;
      Create& create = creates_[static_cast<std::size_t>(i) * MAX_BROADPHASE_COLLISION_TYPES +
                                static_cast<std::size_t>(j)];
      create.inner = inner;
      create.pool = config.getCollisionAlgorithmPool();
      dispatcher.registerCollisionCreateFunc(i, j, &create);
    }
}

long long SettledTriggerPairs::skipped() {
  return skippedTests.load(std::memory_order_relaxed);
}

btCollisionAlgorithm* SettledTriggerPairs::Create::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  btCollisionAlgorithm* algorithm = inner->CreateCollisionAlgorithm(info, body0, body1);
  if (!algorithm || (body0->getCollisionObject()->hasContactResponse() &&
                     body1->getCollisionObject()->hasContactResponse()))
    return algorithm;
  // Bullet's pool hands out blocks of one size whatever is asked; a larger wrapper goes on the
  // heap (the dispatcher frees either kind).
  void* memory = sizeof(Settled) <= static_cast<std::size_t>(pool->getElementSize())
                     ? info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Settled))
                     : btAlignedAlloc(sizeof(Settled), 16);
  return new (memory) Settled(info, algorithm);
}

}  // namespace engine::physicsworld
