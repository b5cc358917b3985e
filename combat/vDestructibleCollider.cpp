/*
 * Turns a hit into a chain of effects on the prop around the collider. onCreate looks up the
 * destructible and the rigid body, and TakeDamage reaches them through those handles on each hit.
 * The push is computed before the damage is applied and used after it; the body is optional, but
 * without a destructible the hit does nothing.
 */
#include "combat/vDestructibleCollider.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "platform/destructibles/HitEffects.h"

namespace game {

namespace {
constexpr float kDefaultForce = 0.5f;
}  // namespace

bool vDestructibleCollider::isProp(const engine::GameObject& touched) {
  return touched.getComponent<vDestructibleCollider>() != nullptr;
}

void vDestructibleCollider::onCreate() {
  _destObj = gameObject().getComponentInParent<platform::Destructible>();
  _rbody = gameObject().getComponentInParent<engine::Rigidbody>();
  if (!gameObject().compareTag("Enemy")) gameObject().setTag("Enemy");
  // A negative layer index is raised to 0, so setLayer is not given one.
  const int defaultLayer = std::max(0, engine::Layers::nameToLayer("Default"));
  if (gameObject().layer() != defaultLayer) gameObject().setLayer(defaultLayer);
}

void vDestructibleCollider::TakeDamage(platform::ShooterDamage damage) {
  platform::Destructible* prop = _destObj.get();
  if (!prop) return;
  if (forceMultiplier_ <= 0) forceMultiplier_ = kDefaultForce;
  const engine::Vec3 own = transform().position();
  const engine::Vec3 hit = damage.hitPosition;
  // Using the hit's own y cancels the vertical part: collider (2, 5, 3) and hit (1, 4, 3) give (1,
  // 0, 0). The offset is not normalised, so a hit farther from the collider's position pushes
  // harder; with multiplier 0.5 and damage 10 the impulse is (5, 0, 0).
  const engine::Vec3 push = engine::Vec3{own.x, hit.y, own.z} - hit;

  engine::log("[" + prop->gameObject().name() + "] was hit for " +
              std::to_string(damage.damageValue) + " points of damage!");

  auto* effects = gameObject().getComponentInParent<platform::HitEffects>();
  if (effects && effects->effectCount() > 0) {
    const engine::GameObject* sender = damage.sender.get();
    const engine::Vec3 facing = sender ? -sender->transform().forward() : (own - hit).normalized();
    effects->PlayEffect(static_cast<int>(platform::HitKind::Axe), hit, facing);
  }

  prop->AddDamage(static_cast<float>(damage.damageValue));
  if (engine::Rigidbody* body = _rbody.get())
    body->addForce(push * (forceMultiplier_ * static_cast<float>(damage.damageValue)),
                   engine::ForceMode::Impulse);
}

void vDestructibleCollider::registerType(engine::TypeBuilder<vDestructibleCollider>& t) {
  t.property("ForceMultiplier", &vDestructibleCollider::forceMultiplier,
             &vDestructibleCollider::setForceMultiplier);
  t.field("_rbody", &vDestructibleCollider::_rbody);
  t.field("_destObj", &vDestructibleCollider::_destObj);
  t.operation("TakeDamage", &vDestructibleCollider::TakeDamage);
}

}  // namespace game
