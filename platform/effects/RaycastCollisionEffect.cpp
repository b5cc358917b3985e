/*
 * Casts a ray forward, fits the beam to its length and puts an impact at the hit point. onEnable
 * and onFrame both go through UpdateRaycast, which leaves its results in cast_ for the getters and
 * for the next update.
 */
#include "platform/effects/RaycastCollisionEffect.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace platform {

namespace {
/// Looks through at most this many of its own or ignored colliders along one ray.
constexpr int kMaxPassedColliders = 8;
/// How far past a looked-through surface the ray starts again.
constexpr float kPassStep = 0.02f;
}  // namespace

void RaycastCollisionEffect::onEnable() {
  // The placed handle is kept here, so a continuous effect that is enabled again reuses its
  // earlier impact copy.
  cast_->hits = 0;
  UpdateRaycast();
}

void RaycastCollisionEffect::onFrame() {
  if (continuous && runtime().delta() > 0) UpdateRaycast();
}

void RaycastCollisionEffect::UpdateRaycast() {
  if (hooks.raycastStarting) hooks.raycastStarting(*this);
  // The hook may have disabled this effect, in which case nothing is cast.
  if (!isActiveAndEnabled()) return;
  const engine::Transform& t = transform();
  const engine::Vec3 origin = t.position();
  const engine::Vec3 dir = t.forward();
  const float reach = std::max(distance, 0.0f);
  float from = 0;
  bool found = false;
  engine::RaycastHit hit;
  // Eight colliders can be passed, so there are at most nine casts; if the ninth also meets one to
  // ignore, the ray counts as a miss.
  for (int pass = 0; pass <= kMaxPassedColliders && from < reach; ++pass) {
    if (!engine::Physics::raycast(origin + dir * from, dir, reach - from, hit)) break;
    const engine::GameObject& other = hit.collider->gameObject();
    if (!gameObject().isSelfOrDescendant(&other) && other.tag() != ignoreTag) {
      // The cast measures from its shifted start, so the part already passed is added back: an
      // ignored surface at 3 m restarts the ray at 3.02, and a hit 6.98 further on gives 10.
      hit.distance += from;
      found = true;
      break;
    }
    from += hit.distance + kPassStep;
  }
  Cast& c = *cast_;
  c.length = found ? hit.distance : reach;
  if (engine::GameObject* b = beam.get()) {
    engine::Transform& bt = b->transform();
    const engine::Vec3 s = bt.localScale();
    bt.setLocalScale({s.x, s.y, c.length});
    // A box scales about its centre, so half the length puts its near end at the origin: length 10
    // is centred at 5 and spans 0 to 10.
    bt.setLocalPosition({0, 0, c.length / 2});
  }
  if (!found) return;
  ++c.hits;
  engine::GameObject* impact = impactEffect.get();
  if (!impact) return;
  if (continuous) {
    if (engine::GameObject* placed = c.placed.get()) {
      placed->transform().setPosition(hit.point);
      if (!placed->activeSelf()) placed->setActive(true);
      return;
    }
  }
  engine::GameObject* copy = runtime().instantiate(*impact, hit.point, t.rotation());
  if (!copy) return;
  copy->setActive(true);
  c.placed = copy;
}

void RaycastCollisionEffect::registerType(engine::TypeBuilder<RaycastCollisionEffect>& t) {
  t.field("distance", &RaycastCollisionEffect::distance);
  t.field("continuous", &RaycastCollisionEffect::continuous);
  t.field("ignoreTag", &RaycastCollisionEffect::ignoreTag);
  t.field("beam", &RaycastCollisionEffect::beam);
  t.field("impactEffect", &RaycastCollisionEffect::impactEffect);
  t.readOnly("hits", &RaycastCollisionEffect::hits);
  t.readOnly("hitDistance", &RaycastCollisionEffect::hitDistance);
  t.operation("UpdateRaycast", &RaycastCollisionEffect::UpdateRaycast);
}

}  // namespace platform
