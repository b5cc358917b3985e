#include "engine/physics/RestingKinematics.h"

namespace engine::physicsworld {

namespace {

thread_local long long skippedSums = 0;

}  // namespace

long long RestingKinematicsWorld::skipped() {
  return skippedSums;
}

void RestingKinematicsWorld::saveKinematicState(btScalar timeStep) {
  // The same walk as Bullet's: every awake kinematic body in the object list, in order.
  if (rests_.size() < static_cast<std::size_t>(m_collisionObjects.size()))
    rests_.resize(static_cast<std::size_t>(m_collisionObjects.size()));
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
      continue;
    Rest& rest = rests_[static_cast<std::size_t>(i)];
    const btTransform& place = body->getWorldTransform();
    // Standing: placed where the last step left it, which is where it last stood.
    const bool standing = timeStep != btScalar(0) && !body->getMotionState() &&
                          sameBits(place, body->getInterpolationWorldTransform());
    if (standing && rest.body == body && sameBits(rest.place, place) &&
        sameBits(rest.step, timeStep) && sameBits(rest.linear, body->getLinearVelocity()) &&
        sameBits(rest.angular, body->getAngularVelocity()) &&
        sameBits(rest.linear, body->getInterpolationLinearVelocity()) &&
        sameBits(rest.angular, body->getInterpolationAngularVelocity())) {
      ++skippedSums;
      continue;
    }
    body->saveKinematicState(timeStep);
    if (!standing) {
      rest.body = nullptr;
      continue;
    }
    rest.body = body;
    rest.place = place;
    rest.step = timeStep;
    rest.linear = body->getLinearVelocity();
    rest.angular = body->getAngularVelocity();
  }
}

}  // namespace engine::physicsworld
