/*
 * Starts a one-shot timer on the first frame that hands the owning object, not just this
 * component, to the runtime.
 */
#include "combat/DestroyPar.h"

#include "engine/Runtime.h"

namespace game {

void DestroyPar::onFirstFrame() {
  invoke([this] { Destroy(); }, kLifetime);
}

void DestroyPar::Destroy() {
  runtime().destroy(&gameObject());
}

void DestroyPar::registerType(engine::TypeBuilder<DestroyPar>& t) {
  t.operation("Destroy", &DestroyPar::Destroy);
}

}  // namespace game
