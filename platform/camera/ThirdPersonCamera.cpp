/*
 * Orbits the camera around a pivot above the followed object and keeps it looking at that pivot.
 * Each late frame derives the wanted spot from the object's heading plus the orbit angles, eases
 * toward it, and then pulls the result in front of an obstacle. A change of followed object, or
 * easing turned off, goes through the immediate jump instead.
 */
#include "platform/camera/ThirdPersonCamera.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/camera/FollowedTarget.h"

namespace platform {

engine::GameObject* ThirdPersonCamera::followedTarget() const {
  return platform::followedTarget(target, fallbackTargets);
}

using engine::Vec3;

namespace {
/// Heading of a transform on the ground plane, degrees (0 looks along +Z).
float headingOf(const engine::Transform& t) {
  Vec3 f = t.forward();
  // A nearly vertical forward vector has no usable ground heading, so it counts as 0. Otherwise
  // forward along +X gives 90.
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0;
  return std::atan2(f.x, f.z) * engine::kRadToDeg;
}
}  // namespace

engine::Vec3 ThirdPersonCamera::pivot() const {
  if (!followedTarget()) return transform().position();
  return followedTarget()->transform().position() + Vec3::up() * pivotHeight;
}

engine::Vec3 ThirdPersonCamera::desiredPosition() const {
  if (!followedTarget()) return transform().position();
  engine::Quat turn =
      engine::Quat::euler(pitch, headingOf(followedTarget()->transform()) + yawOffset, 0);
  // With the default pitch of 15 and distance of 4, the camera sits about 3.86 m behind the pivot
  // and 1.04 m above it.
  return pivot() - (turn * Vec3::forward()) * distance;
}

engine::Vec3 ThirdPersonCamera::unobstructed(engine::Vec3 wanted) const {
  if (!avoidObstacles) return wanted;
  Vec3 from = pivot();
  Vec3 along = wanted - from;
  float length = along.length();
  // A spot on the pivot itself gives the ray no direction.
  if (length < 1e-4f) return wanted;
  engine::RaycastHit hit;
  if (!engine::Physics::raycast(from, along, length, hit, obstacleLayers)) return wanted;
  // The target's own colliders are not obstacles.
  if (hit.collider && followedTarget() &&
      followedTarget()->isSelfOrDescendant(&hit.collider->gameObject()))
    return wanted;
  constexpr float kClearance = 0.2f;
  // A wall 3 m from the pivot puts the camera 2.8 m out; one nearer than the clearance puts it on
  // the pivot, never behind it.
  return from + along.normalized() * std::max(hit.distance - kClearance, 0.0f);
}

void ThirdPersonCamera::snap() {
  if (!followedTarget()) return;
  followed_ = followedTarget();
  transform().setPosition(unobstructed(desiredPosition()));
  transform().lookAt(pivot());
}

void ThirdPersonCamera::onLateFrame() {
  if (!followedTarget()) return;
  if (followed_ != followedTarget() || followRate <= 0) return snap();
  float k = 1 - std::exp(-followRate * runtime().delta());
  Vec3 eased = engine::lerp(transform().position(), desiredPosition(), k);
  // The eased spot is tested rather than the desired one, because the path between two clear spots
  // can cross a wall.
  transform().setPosition(unobstructed(eased));
  transform().lookAt(pivot());
}

void ThirdPersonCamera::registerType(engine::TypeBuilder<ThirdPersonCamera>& t) {
  t.base<engine::Behaviour>();
  t.field("target", &ThirdPersonCamera::target);
  t.field("fallbackTargets", &ThirdPersonCamera::fallbackTargets);
  t.readOnly("followedTarget", &ThirdPersonCamera::followedTarget);
  t.field("distance", &ThirdPersonCamera::distance);
  t.field("pivotHeight", &ThirdPersonCamera::pivotHeight);
  t.field("yawOffset", &ThirdPersonCamera::yawOffset);
  t.field("pitch", &ThirdPersonCamera::pitch);
  t.field("followRate", &ThirdPersonCamera::followRate);
  t.field("avoidObstacles", &ThirdPersonCamera::avoidObstacles);
  t.field("obstacleLayers", &ThirdPersonCamera::obstacleLayers);
  t.operation("snap", &ThirdPersonCamera::snap);
}

}  // namespace platform
