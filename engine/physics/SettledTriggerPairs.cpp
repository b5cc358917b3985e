#include "engine/physics/SettledTriggerPairs.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <cstddef>
#include <new>

namespace engine::physicsworld {

namespace {

// Steps run on one thread at a time; the count is that thread's.
thread_local long long skippedTests = 0;

// Marks a pair's `m_internalTmpValue` once its algorithm is known (Bullet zeroes it for new
// pairs and nothing else in the collision pipeline uses it): wrapped or not.
constexpr int kWrapped = 0x5e771ed, kPlain = 0x91a17;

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
  bool same(const btCollisionObject* o, const btCollisionShape* s) const {
    return o == object && s == shape && o->getUpdateRevisionInternal() == revision &&
           o->isStaticOrKinematicObject();
  }
  bool same(const btCollisionObjectWrapper& side) const {
    return same(side.getCollisionObject(), side.getCollisionShape());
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

  /// True when the pair of these top-level objects (in the order of the last test) would find
  /// again what it found then.
  bool unchanged(const btCollisionObject* a, const btCollisionObject* b) const {
    return tested_ && isTrigger(a, b) && seen0_.same(a, a->getCollisionShape()) &&
           seen1_.same(b, b->getCollisionShape());
  }

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override {
    if (tested_ && isTrigger(body0->getCollisionObject(), body1->getCollisionObject()) &&
        seen0_.same(*body0) && seen1_.same(*body1)) {
      ++skippedTests;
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
  // A side made solid since the pair began is left to Bullet, as a pair of solids is.
  static bool isTrigger(const btCollisionObject* a, const btCollisionObject* b) {
    return !a->hasContactResponse() || !b->hasContactResponse();
  }

  btCollisionAlgorithm* inner_;
  bool tested_ = false;
  Seen seen0_, seen1_;
};

/// Bullet's near callback with the settled pairs answered before it builds anything for them.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const bool known = pair.m_algorithm != nullptr;
  if (known && pair.m_internalTmpValue == kWrapped &&
      static_cast<const Settled*>(pair.m_algorithm)
          ->unchanged(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                      static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject))) {
    ++skippedTests;
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (!known && pair.m_algorithm)
    pair.m_internalTmpValue = dynamic_cast<Settled*>(pair.m_algorithm) ? kWrapped : kPlain;
}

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
  dispatcher.setNearCallback(&nearCallback);
}

long long SettledTriggerPairs::skipped() {
  return skippedTests;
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
