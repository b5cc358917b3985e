/*
 * Prepares a prop for hits once, at creation: it walks the prop's colliders and leaves a
 * configured receiver on each object that holds a solid one.
 */
#include "combat/vDestructible.h"

#include <vector>

#include "combat/vDestructibleCollider.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void vDestructible::onCreate() {
  destructible_ = gameObject().getComponent<platform::Destructible>();
  std::vector<engine::Collider*> colliders;
  gameObject().getComponentsInChildren(colliders);
  for (engine::Collider* collider : colliders) {
    if (collider->isTrigger()) continue;
    engine::GameObject& part = collider->gameObject();
    auto* receiver = part.getComponent<vDestructibleCollider>();
    // An existing receiver is reused, so two solid colliders on one object share one receiver.
    if (!receiver) receiver = &part.addComponent<vDestructibleCollider>();
    receiver->setForceMultiplier(forceMultiplier);
  }
}

void vDestructible::registerType(engine::TypeBuilder<vDestructible>& t) {
  t.field("forceMultiplier", &vDestructible::forceMultiplier);
}

}  // namespace game
