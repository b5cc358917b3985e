/*
 * Eases its object toward the target on physics ticks, by clamped shares that cannot overshoot.
 */
#include "transform/FollowTargetCamera.h"

#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void FollowTargetCamera::onPhysicsTick() {
  engine::GameObject* target = steps_.get(*this, &FollowTargetCamera::Target);
  if (!target) return;
  const float dt = runtime().delta();
  engine::Transform& self = gameObject().transform();
  const engine::Transform& followed = target->transform();
  engine::Vec3 look = followed.forward().normalized();
  // A zero-length forward axis gives no heading to look along, so the world's forward stands in.
  if (look.lengthSquared() == 0) look = engine::Vec3::forward();
  // With a force of 5 and a 0.02 step, 0.1 of the remaining gap closes; a product of 1 or more
  // lands on the target.
  self.setPosition(
      engine::lerp(self.position(), followed.position(), engine::clamp01(PositionFolowForce * dt)));
  self.setRotation(engine::slerp(self.rotation(), engine::Quat::lookRotation(look),
                                 engine::clamp01(RotationFolowForce * dt)));
}

void FollowTargetCamera::registerType(engine::TypeBuilder<FollowTargetCamera>& t) {
  t.field("Target", &FollowTargetCamera::Target);
  t.field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce);
  t.field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}

}  // namespace game
