#include "engine/physics/PhysicsDispatch.h"

#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
/// The live behaviours of `target`, taken before any hook runs (hooks may add components).
std::vector<Handle<Behaviour>> liveBehaviours(GameObject& target) {
  std::vector<Handle<Behaviour>> out;
  for (auto& c : target.components())
    if (Behaviour* b = c->asBehaviour(); b && b->isActiveAndEnabled()) out.emplace_back(b);
  return out;
}
}  // namespace

Collision Collision::with(Collider& other) {
  Collision c;
  c.collider = &other;
  c.gameObject = other.attached() ? &other.gameObject() : nullptr;
  c.rigidbody = other.attachedRigidbody();
  return c;
}

void PhysicsDispatch::deliverTrigger(GameObject& target, Collider& other, bool enter) {
  Handle<Collider> keep(&other);
  for (auto& h : liveBehaviours(target)) {
    Behaviour* b = h.get();
    if (!b || !b->isActiveAndEnabled() || !keep) continue;
    if (enter)
      b->onTriggerEnter(*keep);
    else
      b->onTriggerExit(*keep);
  }
}

void PhysicsDispatch::deliverCollision(GameObject& target, const Collision& collision, bool begin) {
  for (auto& h : liveBehaviours(target)) {
    Behaviour* b = h.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    if (begin)
      b->onCollisionEnter(collision);
    else
      b->onCollisionExit(collision);
  }
}

}  // namespace engine
