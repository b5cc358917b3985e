/*
 * Keeps the camera behind and above the followed vehicle and turned toward it. Each late frame
 * looks up the followed object afresh, jumps when it has changed or easing is off, and otherwise
 * moves part of the way to the desired spot before aiming. Aiming also stores the ground heading
 * that the position falls back on when the nose is vertical.
 */
#include "platform/camera/CarCamera.h"

#include <cmath>

#include "engine/Runtime.h"
#include "platform/camera/FollowedTarget.h"

namespace platform {

engine::GameObject* CarCamera::followedTarget() const {
  return platform::followedTarget(target, fallbackTargets);
}

using engine::Vec3;

engine::Vec3 CarCamera::desiredPosition() const {
  if (!followedTarget()) return transform().position();
  const engine::Transform& t = followedTarget()->transform();
  Vec3 flat{t.forward().x, 0, t.forward().z};
  // Nose straight up or down: keep the last heading rather than spin.
  Vec3 heading = flat.lengthSquared() > 1e-4f ? flat.normalized() : heading_;
  const Framing view = framing();
  // With the default framing, a car at the origin facing +Z puts the camera at (0, 2.5, -6).
  return t.position() - heading * view.distance + Vec3::up() * view.height;
}

CarCamera::Framing CarCamera::framing() const {
  const engine::GameObject* followed = followedTarget();
  if (const ChaseView* view = followed ? followed->getComponent<ChaseView>() : nullptr)
    return {view->distance, view->height, view->lookHeight};
  return {distance, height, lookHeight};
}

// Needs a followed object; both callers check for one first.
void CarCamera::aim() {
  const engine::Transform& t = followedTarget()->transform();
  Vec3 flat{t.forward().x, 0, t.forward().z};
  if (flat.lengthSquared() > 1e-4f) heading_ = flat.normalized();
  transform().lookAt(t.position() + Vec3::up() * framing().lookHeight);
}

void CarCamera::snap() {
  if (!followedTarget()) return;
  transform().setPosition(desiredPosition());
  followed_ = followedTarget();
  aim();
}

void CarCamera::onLateFrame() {
  if (!followedTarget()) return;
  if (followed_ != followedTarget() || followRate <= 0) return snap();
  float dt = runtime().delta();
  // The exponential keeps easing independent of frame rate: at rate 5, a 0.02 s frame closes about
  // 9.5% of the gap, and two of them as much as one 0.04 s frame.
  float k = 1 - std::exp(-followRate * dt);
  transform().setPosition(engine::lerp(transform().position(), desiredPosition(), k));
  aim();
}

void CarCamera::registerType(engine::TypeBuilder<CarCamera>& t) {
  t.base<engine::Behaviour>();
  t.field("target", &CarCamera::target);
  t.field("fallbackTargets", &CarCamera::fallbackTargets);
  t.readOnly("followedTarget", &CarCamera::followedTarget);
  t.field("distance", &CarCamera::distance);
  t.field("height", &CarCamera::height);
  t.field("lookHeight", &CarCamera::lookHeight);
  t.field("followRate", &CarCamera::followRate);
  t.operation("snap", &CarCamera::snap);
}

}  // namespace platform
