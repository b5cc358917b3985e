// Kinematic bodies that stand still skip Bullet's velocity sums, yet every body in the world ends
// each step exactly where, and as fast as, it does in Bullet's own world given the same steps.
#include "engine/physics/RestingKinematics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace engine::physicsworld {
namespace {

/// A world of type `World` with a kinematic post, a kinematic turntable and a box leaning on
/// the post, all awake.
template <class World>
struct Scene {
  Scene() {
    world.setGravity({0, -9.81f, 0});
    auto add = [this](btCollisionShape* shape, btScalar mass, btVector3 at, bool kinematic) {
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform.setIdentity();
      info.m_startWorldTransform.setOrigin(at);
      auto body = std::make_unique<btRigidBody>(info);
      if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
      }
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
      return bodies.back().get();
    };
    add(&ground, 0, {0, -0.5f, 0}, false);
    post = add(&capsule, 0, {0, 1, 0}, true);
    table = add(&disc, 0, {3, 0.2f, 0}, true);
    box = add(&cube, 1, {0.8f, 1.2f, 0}, false);
  }
  ~Scene() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape ground{{20, 0.5f, 20}};
  btCapsuleShape capsule{0.4f, 1.2f};
  btCylinderShape disc{{1, 0.2f, 1}};
  btBoxShape cube{{0.3f, 0.3f, 0.3f}};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* post = nullptr;
  btRigidBody* table = nullptr;
  btRigidBody* box = nullptr;
};

bool sameBody(const btRigidBody& a, const btRigidBody& b) {
  return sameBits(a.getWorldTransform(), b.getWorldTransform()) &&
         sameBits(a.getInterpolationWorldTransform(), b.getInterpolationWorldTransform()) &&
         sameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
         sameBits(a.getAngularVelocity(), b.getAngularVelocity()) &&
         sameBits(a.getInterpolationLinearVelocity(), b.getInterpolationLinearVelocity()) &&
         sameBits(a.getInterpolationAngularVelocity(), b.getInterpolationAngularVelocity());
}

TEST(RestingKinematics, BodiesEndEveryStepAsInBulletsOwnWorldAndStandingOnesSkipTheSums) {
  Scene<btDiscreteDynamicsWorld> plain;
  Scene<RestingKinematicsWorld> resting;
  btScalar step = btScalar(1) / 60;
  btTransform turned;
  turned.setIdentity();
  turned.setOrigin({3, 0.2f, 0});
  // What code does to both worlds before a step, by step number.
  const std::function<void(btRigidBody&, btRigidBody&, int)> before =
      [&](btRigidBody& post, btRigidBody& table, int i) {
        if (i >= 10 && i < 20) {  // the turntable turns, then stops
          turned.setRotation(
              btQuaternion(btVector3(0, 1, 0), btScalar(0.05) * static_cast<btScalar>(i - 9)));
          table.setWorldTransform(turned);
        }
        if (i == 25) post.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0.1f, 1, 0}));
        if (i == 30) post.setLinearVelocity({1, 0, 0});  // overwritten by the next sum
        if (i == 35) post.setInterpolationAngularVelocity({0, 2, 0});
        if (i == 40) step = btScalar(1) / 30;
        if (i == 45) post.setWorldTransform(post.getWorldTransform());  // set again, unchanged
      };
  for (int i = 0; i < 60; ++i) {
    before(*plain.post, *plain.table, i);
    before(*resting.post, *resting.table, i);
    const long long skippedBefore = RestingKinematicsWorld::skipped();
    plain.world.stepSimulation(step, 0);
    resting.world.stepSimulation(step, 0);
    const long long skipped = RestingKinematicsWorld::skipped() - skippedBefore;
    for (std::size_t b = 0; b < plain.bodies.size(); ++b)
      ASSERT_TRUE(sameBody(*plain.bodies[b], *resting.bodies[b])) << "body " << b << " step " << i;
    // Standing kinematic bodies: both after their first standing step, except at the steps where
    // code moved one, turned one or changed what its sum would write or the step length.
    const bool tableStill = (i < 10 ? i >= 1 : i >= 21) && i != 40;
    const bool postStill = i >= 1 && i != 25 && i != 26 && i != 30 && i != 35 && i != 40;
    EXPECT_EQ(skipped, int{tableStill} + int{postStill}) << "step " << i;
  }
}

}  // namespace
}  // namespace engine::physicsworld
