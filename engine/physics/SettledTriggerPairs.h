#pragma once
// Narrow-phase tests skipped for trigger pairs where nothing moved. Bullet tests every pair whose
// bounds overlap at every step while one side is awake, and the world keeps triggers awake (so a
// body resting inside still counts as touching): a trigger lying on the ground, or a standing
// enemy inside a trigger, would build the same contact manifold again at each step.
//
// Installed on a dispatcher, this wraps the algorithm of every pair with a trigger side (no
// contact response) and runs the wrapped test only when the pair is new, when either side is a
// dynamic body (Bullet moves those itself, without a mark), or when either side changed since the
// pair's last test: its shape, or Bullet's update revision of the object (bumped by every
// placement set through Bullet's setters, which is how the world places static and kinematic
// objects and triggers; it bumps it too when it reshapes a compound in place). Otherwise the
// manifold keeps the points of the last test, which is what the test would find again: the narrow
// phase is a function of the two shapes and placements, and a trigger's manifold feeds no solver.
// Pairs of two solids are left to Bullet untouched, so contact points, impulses and event order
// are what they were. Internal to engine/physics/.

#include <LinearMath/btPoolAllocator.h>
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::physicsworld {

/// Wraps the contact algorithms of a dispatcher for the pairs that have a trigger side.
class SettledTriggerPairs {
 public:
  /// Takes over `dispatcher`'s contact algorithm table, wrapping `config`'s algorithms, and its
  /// near callback, which answers a settled pair before Bullet builds anything for it; both must
  /// outlive this and every algorithm it made (the owner declares it before the world).
  SettledTriggerPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
  SettledTriggerPairs(const SettledTriggerPairs&) = delete;
  SettledTriggerPairs& operator=(const SettledTriggerPairs&) = delete;

  /// Narrow-phase tests skipped on this thread since it started (for tests).
  static long long skipped();

 private:
  struct Create final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* inner = nullptr;
    btPoolAllocator* pool = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };
  std::vector<Create> creates_;
};

}  // namespace engine::physicsworld
