/*
 * Static hook tables carry the effects' events into the small functions here, which clear attack
 * flags on the live ParticleEffect and pass enemy contacts to one shared death step. That step
 * filters by tag and prop, resolves a DamageManager and checks its state before calling Dead().
 * The effects reach these functions only once install() has set the tables.
 */
#include "combat/AttackEffectHooks.h"

#include <array>
#include <string>

#include "combat/ParticleEffect.h"
#include "combat/vDestructibleCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/effects/ForceSphereEffect.h"
#include "platform/effects/MovingEffect.h"
#include "platform/effects/RaycastCollisionEffect.h"
#include "play/DamageManager.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 5> kAllAttacks{"Attack", "GreenAttack", "IceAttack",
                                                      "PinkAttack", "RedAttack"};

bool dying(const DamageManager& enemy) {
  const engine::GameObject& o = enemy.gameObject();
  return o.isDestroying() || !o.activeInHierarchy();
}

void movingStarts(platform::MovingEffect& /*effect*/) {
  if (ParticleEffect* p = ParticleEffect::live())
    for (std::string_view name : kAllAttacks) p->setParameter(name, false);
}

void movingHit(platform::MovingEffect& /*effect*/, engine::Collider& collider) {
  if (collider.tag() != "Enemy") return;
  engine::log("MovingEffect hit " + collider.tag());
  AttackEffectHooks::killTouched(collider, "MovingEffect");
}

void raycastStarts(platform::RaycastCollisionEffect& /*effect*/) {
  AttackEffectHooks::clearParameter("PinkAttack");
}

void spherePushes(platform::ForceSphereEffect& /*effect*/, engine::Collider& collider) {
  // Clearing comes before the tag test, so a collider with any tag ends both attacks.
  if (ParticleEffect* p = ParticleEffect::live()) {
    p->setParameter("IceAttack", false);
    p->setParameter("GreenAttack", false);
  }
  if (collider.tag() == "Enemy") AttackEffectHooks::killTouched(collider, "ForceSphereEffect");
}

}  // namespace

void AttackEffectHooks::install() {
  // Each assignment replaces a whole table, so installing twice leaves the same state.
  platform::MovingEffect::hooks = {&movingStarts, &movingHit};
  platform::RaycastCollisionEffect::hooks = {&raycastStarts};
  platform::ForceSphereEffect::hooks = {&spherePushes};
}

void AttackEffectHooks::clearParameter(std::string_view name) {
  if (ParticleEffect* p = ParticleEffect::live()) p->setParameter(name, false);
}

bool AttackEffectHooks::killTouched(const engine::Collider& touched, std::string_view by) {
  const engine::GameObject& object = touched.gameObject();
  // The method is public, so it repeats the tag test that both hooks above already make.
  if (touched.tag() != "Enemy" || vDestructibleCollider::isProp(object)) return false;
  DamageManager* enemy = DamageManager::touchedEnemy(object);
  if (!enemy) {
    engine::log(std::string(by) +
                ": an enemy was touched but no enemy is registered; nothing dies");
    return false;
  }
  // False here means no new death: if the first of three contacts takes the enemy out of play, the
  // results are true, false, false.
  if (dying(*enemy)) return false;
  enemy->Dead();
  return true;
}

}  // namespace game
