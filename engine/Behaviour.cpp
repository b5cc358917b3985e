#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

Behaviour::~Behaviour() {
  // Normally delisted by the destroy pass; this covers objects freed with their scene.
  if (attached() && (tickIndex_[0] >= 0 || tickIndex_[1] >= 0 || tickIndex_[2] >= 0))
    runtime().delist(*this);
}

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (attached() && (gameObject().activeInHierarchy() || live_)) runtime().refresh(*this);
}

void Behaviour::start(Sequence sequence) {
  runtime().startSequence(*this, std::move(sequence));
}

void Behaviour::invoke(std::function<void()> fn, float delay) {
  // The call usually refers to this behaviour: it is dropped once the behaviour is gone, even
  // while its object lives on.
  runtime().invoke(
      &gameObject(),
      [self = Handle<Behaviour>(this), fn = std::move(fn)] {
        if (self) fn();
      },
      delay);
}

void Behaviour::onFrame() {
  runtime().optOut(*this, kFrame);
}
void Behaviour::onLateFrame() {
  runtime().optOut(*this, kLateFrame);
}
void Behaviour::onPhysicsTick() {
  runtime().optOut(*this, kPhysics);
}

}  // namespace engine
