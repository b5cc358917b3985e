/*
 * Pushes rigid bodies away from its object on each physics tick. A tick advances the age, collects
 * the overlapping colliders, runs the game's hook on those that qualify and then applies one
 * curve-scaled force per body. The two lists are kept between ticks but hold meaning only within
 * one.
 */
#include "platform/effects/ForceSphereEffect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

namespace platform {

void ForceSphereEffect::onEnable() {
  tick_->age = 0;
  tick_->pushes = 0;
}

void ForceSphereEffect::onPhysicsTick() {
  Tick& k = *tick_;
  // The age before this tick is used, so the first push samples the curve at 0. With `duration`
  // 0.05 and ticks of 0.02, pushes fall at 0, 0.02 and 0.04.
  const float since = k.age;
  k.age += runtime().delta();
  if (duration > 0 && since >= duration) return;
  const engine::Vec3 centre = transform().position();
  engine::Physics::overlapSphere(centre, radius, k.inside);
  k.pushed.clear();
  const float timeFactor = forceOverTime.evaluate(since);
  for (engine::Collider* collider : k.inside) {
    engine::Rigidbody* body = collider->attachedRigidbody();
    if (!body) continue;
    const engine::GameObject& other = collider->gameObject();
    if (other.tag() == ignoreTag || gameObject().isSelfOrDescendant(&other)) continue;
    if (hooks.pushing) hooks.pushing(*this, *collider);
    // The hook may have taken the object out of play (an enemy that died).
    if (!other.activeInHierarchy() || other.isDestroying()) continue;
    // Tested after the hook, so the hook runs for each collider while a body with several is
    // pushed once.
    if (body->isKinematic() || std::find(k.pushed.begin(), k.pushed.end(), body) != k.pushed.end())
      continue;
    k.pushed.push_back(body);
    const engine::Vec3 offset = body->position() - centre;
    const float dist = offset.length();
    // Too close to the centre there is no usable direction, and dividing could blow up, so the
    // push goes straight up.
    engine::Vec3 dir = dist > 1e-4f ? offset / dist : engine::Vec3::up();
    // Normalising again makes `upwards` tilt the push without strengthening it.
    dir = (dir + engine::Vec3::up() * upwards).normalized();
    // A collider can overlap the sphere while its body's position lies outside, hence the clamp:
    // at radius 5, distance 2 gives 0.4 and distance 6 gives 1.
    const float along = radius > 0 ? std::clamp(dist / radius, 0.0f, 1.0f) : 0.0f;
    body->addForce(dir * (force * timeFactor * forceOverDistance.evaluate(along)));
    ++k.pushes;
  }
}

void ForceSphereEffect::registerType(engine::TypeBuilder<ForceSphereEffect>& t) {
  t.field("radius", &ForceSphereEffect::radius);
  t.field("force", &ForceSphereEffect::force);
  t.field("upwards", &ForceSphereEffect::upwards);
  t.field("duration", &ForceSphereEffect::duration);
  t.field("forceOverTime", &ForceSphereEffect::forceOverTime);
  t.field("forceOverDistance", &ForceSphereEffect::forceOverDistance);
  t.field("ignoreTag", &ForceSphereEffect::ignoreTag);
  t.readOnly("age", &ForceSphereEffect::age);
  t.readOnly("pushes", &ForceSphereEffect::pushes);
}

}  // namespace platform
