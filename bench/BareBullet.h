#pragma once
// A Bullet world on its own, for benchmarks that compare the engine with Bullet doing the same
// work: the usual parts, and static bodies added by shape and placement.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

/// A discrete dynamics world with a Dbvt broadphase that owns the static bodies added to it.
class BareBulletWorld {
 public:
  BareBulletWorld()
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {}
  ~BareBulletWorld() {
    for (auto& s : statics_) world_.removeRigidBody(s.get());
  }
  BareBulletWorld(const BareBulletWorld&) = delete;
  BareBulletWorld& operator=(const BareBulletWorld&) = delete;

  /// A static body of `shape` (kept alive by the caller) at `at`.
  void addStatic(btCollisionShape& shape, const btTransform& at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(at);
    world_.addRigidBody(body.get());
    statics_.push_back(std::move(body));
  }
  btDiscreteDynamicsWorld& world() { return world_; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btRigidBody>> statics_;
};

}  // namespace bench
