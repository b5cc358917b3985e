/*
 * Flies an object forward and reports each collider it meets once per activation. onEnable resets
 * the state shared in flight_; onFrame then moves whatever flyer() picks, tests a sphere at the
 * new position and passes new colliders to handleHit. Reaching maxDistance, or a hit with
 * stopOnHit, leads to end(), whose over flag keeps further frames idle until the next onEnable.
 */
#include "platform/effects/MovingEffect.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/physics/Physics.h"

namespace platform {

engine::GameObject& MovingEffect::flyer() {
  engine::GameObject* p = projectile.get();
  return p ? *p : gameObject();
}

void MovingEffect::onEnable() {
  Flight& f = *flight_;
  f.travelled = 0;
  f.hits = 0;
  f.over = false;
  f.hitList.clear();
  engine::GameObject& moved = flyer();
  // On the first activation startLocal has not been read yet, so the projectile stays where it is;
  // later activations put it back there.
  if (f.startKnown && &moved != &gameObject()) moved.transform().setLocalPosition(f.startLocal);
}

void MovingEffect::onFrame() {
  Flight& f = *flight_;
  const float dt = runtime().delta();
  if (f.over || dt <= 0) return;
  if (hooks.moveStarting) hooks.moveStarting(*this);
  // A hook may have ended the effect (deactivated its object).
  if (!isActiveAndEnabled()) return;

  // Clamped so that the flight ends exactly at maxDistance: at 29.8 m with speed 25 and a 0.02 s
  // frame, 30.3 becomes 30.
  f.travelled = std::min(f.travelled + std::max(speed, 0.0f) * dt, std::max(maxDistance, 0.0f));
  engine::Transform& root = transform();
  engine::GameObject& moved = flyer();
  // Where the projectile starts is where the content placed it, read on the first move.
  if (!f.startKnown && &moved != &gameObject()) {
    f.startLocal = moved.transform().localPosition();
    f.startKnown = true;
  }
  engine::Vec3 at;
  if (&moved == &gameObject()) {
    at = root.position() + root.forward() * (std::max(speed, 0.0f) * dt);
    root.setPosition(at);
  } else {
    // Computed from the whole distance instead of added to the last position, so the projectile
    // keeps following its root when that moves or turns in mid-flight.
    at = root.transformPoint(f.startLocal) + root.forward() * f.travelled;
    moved.transform().setPosition(at);
  }

  engine::Physics::overlapSphere(at, hitRadius, f.touching);
  for (engine::Collider* collider : f.touching) {
    // handleHit can end the flight; the colliders left in touching are then not reported.
    if (f.over) break;
    if (alreadyHit(*collider)) continue;
    const engine::GameObject& other = collider->gameObject();
    if (gameObject().isSelfOrDescendant(&other) || other.tag() == ignoreTag) continue;
    handleHit(*collider, at);
  }
  if (!f.over && f.travelled >= maxDistance) end();
}

bool MovingEffect::alreadyHit(const engine::Collider& collider) const {
  const auto& list = flight_->hitList;
  return std::any_of(list.begin(), list.end(), [&](const engine::Handle<engine::Collider>& h) {
    return h.get() == &collider;
  });
}

void MovingEffect::handleHit(engine::Collider& collider, engine::Vec3 at) {
  Flight& f = *flight_;
  // Recorded before the hook runs, while the count rises after it, so a hook that reads hits()
  // does not yet see this hit.
  f.hitList.emplace_back(&collider);
  if (hooks.hit) hooks.hit(*this, collider);
  ++f.hits;
  if (engine::GameObject* impact = impactEffect.get()) {
    if (engine::GameObject* copy = runtime().instantiate(*impact, at, transform().rotation()))
      copy->setActive(true);
  }
  if (stopOnHit) end();
}

void MovingEffect::end() {
  flight_->over = true;
  gameObject().setActive(false);
}

void MovingEffect::registerType(engine::TypeBuilder<MovingEffect>& t) {
  t.field("speed", &MovingEffect::speed);
  t.field("maxDistance", &MovingEffect::maxDistance);
  t.field("hitRadius", &MovingEffect::hitRadius);
  t.field("stopOnHit", &MovingEffect::stopOnHit);
  t.field("ignoreTag", &MovingEffect::ignoreTag);
  t.field("projectile", &MovingEffect::projectile);
  t.field("impactEffect", &MovingEffect::impactEffect);
  t.readOnly("hits", &MovingEffect::hits);
  t.readOnly("travelled", &MovingEffect::travelled);
}

}  // namespace platform
