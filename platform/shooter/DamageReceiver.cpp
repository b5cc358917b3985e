/*
 * Finds the receiver for a hit through the engine's component-in-parent lookup.
 */
#include "platform/shooter/DamageReceiver.h"

namespace platform {

DamageReceiver* DamageReceiver::on(const engine::GameObject& hit) {
  return hit.getComponentInParent<DamageReceiver>();
}

}  // namespace platform
