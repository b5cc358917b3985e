#include "engine/physics/PhysicsDispatch.h"

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
/// The live behaviours of `target`, taken before any hook runs (hooks may add components). The
/// list is one of a stack kept with its capacity, one per depth (a hook may deliver again), so a
/// delivery allocates nothing once the lists have grown. Frame thread only.
class LiveBehaviours {
 public:
  explicit LiveBehaviours(GameObject& target) {
    if (depth_ == lists_.size()) lists_.emplace_back();
    list_ = &lists_[depth_++];
    for (auto& c : target.components())
      if (Behaviour* b = c->asBehaviour(); b && b->isActiveAndEnabled()) list_->emplace_back(b);
  }
  ~LiveBehaviours() {
    list_->clear();
    --depth_;
  }
  LiveBehaviours(const LiveBehaviours&) = delete;
  LiveBehaviours& operator=(const LiveBehaviours&) = delete;
  auto begin() const { return list_->begin(); }
  auto end() const { return list_->end(); }

 private:
  // A deque: lists already handed out stay where they are when a deeper one is added.
  static inline std::deque<std::vector<Handle<Behaviour>>> lists_;
  static inline std::size_t depth_ = 0;
  std::vector<Handle<Behaviour>>* list_;
};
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
  for (const auto& h : LiveBehaviours(target)) {
    Behaviour* b = h.get();
    if (!b || !b->isActiveAndEnabled() || !keep) continue;
    if (enter)
      b->onTriggerEnter(*keep);
    else
      b->onTriggerExit(*keep);
  }
}

void PhysicsDispatch::deliverCollision(GameObject& target, const Collision& collision, bool begin) {
  for (const auto& h : LiveBehaviours(target)) {
    Behaviour* b = h.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    if (begin)
      b->onCollisionEnter(collision);
    else
      b->onCollisionExit(collision);
  }
}

}  // namespace engine
