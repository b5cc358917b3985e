#pragma once
// Bullet's dynamics world with one change: a kinematic body that has not moved since its last
// step skips the velocity sums of that step. Each step Bullet works out every awake kinematic
// body's velocities from its placement at the last step and its placement now (a rotation
// difference, a matrix inverse, an arc cosine), then takes the placement as the next step's
// start. For a body standing still that is the same sum, on the same numbers, at every step: the
// first such step's result is kept, and a later step whose numbers are the same bit for bit (the
// placement, the start placement, the step length and the four velocities it would write) leaves
// the body as it is, which is what the sum would write again. Every other body goes through
// Bullet's own code. Internal to engine/physics/.

#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine::physicsworld {

/// True when the two numbers have the same bits (so -0 differs from 0 and a NaN can equal one).
inline bool sameBits(btScalar a, btScalar b) {
  using Bits = std::conditional_t<sizeof(btScalar) == 8, std::uint64_t, std::uint32_t>;
  return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}
inline bool sameBits(const btVector3& a, const btVector3& b) {
  return sameBits(a.m_floats[0], b.m_floats[0]) && sameBits(a.m_floats[1], b.m_floats[1]) &&
         sameBits(a.m_floats[2], b.m_floats[2]) && sameBits(a.m_floats[3], b.m_floats[3]);
}
inline bool sameBits(const btTransform& a, const btTransform& b) {
  return sameBits(a.getOrigin(), b.getOrigin()) &&
         sameBits(a.getBasis().getRow(0), b.getBasis().getRow(0)) &&
         sameBits(a.getBasis().getRow(1), b.getBasis().getRow(1)) &&
         sameBits(a.getBasis().getRow(2), b.getBasis().getRow(2));
}

class RestingKinematicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// Kinematic bodies whose velocity sums were skipped on this thread since it started (for
  /// tests).
  static long long skipped();

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  /// A body's placement when it was last found standing, and the velocities Bullet worked out
  /// for it then; by the body's index in the world's object list.
  struct Rest {
    const btRigidBody* body = nullptr;
    btTransform place;
    btScalar step = 0;
    btVector3 linear, angular;
  };
  std::vector<Rest> rests_;
};

}  // namespace engine::physicsworld
