/*
 * Collects death listeners and runs them in the order added; empty ones are dropped on entry, so
 * `reportDead` can call each unchecked.
 */
#include "platform/shooter/ShooterHud.h"

#include <utility>

namespace platform {

void ShooterHud::addDeadListener(engine::Action listener) {
  if (listener) onDead.push_back(std::move(listener));
}

void ShooterHud::reportDead() {
  // Iterates a copy, because a listener that adds another could reallocate `onDead` mid-loop.
  const std::vector<engine::Action> listeners = onDead;
  for (const auto& listener : listeners) listener();
}

void ShooterHud::subscribeDead(ShooterHud& hud, engine::Action listener) {
  hud.addDeadListener(std::move(listener));
}

void ShooterHud::registerType(engine::TypeBuilder<ShooterHud>& t) {
  t.event("onDead", &ShooterHud::subscribeDead);
}

}  // namespace platform
