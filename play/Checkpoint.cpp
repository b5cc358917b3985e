/*
 * Keeps a list of actions and runs them in the order added when a collider tagged "Player" enters;
 * the registered event adds to the same list.
 */
#include "play/Checkpoint.h"

#include <utility>

#include "engine/Log.h"

namespace game {

void Checkpoint::addCheckpointListener(engine::Action listener) {
  // Empty actions are dropped here because the entry loop calls each one untested.
  if (listener) CheckpointActivated.push_back(std::move(listener));
}

void Checkpoint::onTriggerEnter(engine::Collider& other) {
  engine::log("Activate");
  if (other.tag() != "Player" || CheckpointActivated.empty()) return;
  // A subscriber may subscribe more; those run from the next entry.
  const std::vector<engine::Action> listeners = CheckpointActivated;
  for (const engine::Action& listener : listeners) listener();
}

void Checkpoint::subscribe(Checkpoint& checkpoint, engine::Action listener) {
  checkpoint.addCheckpointListener(std::move(listener));
}

void Checkpoint::registerType(engine::TypeBuilder<Checkpoint>& t) {
  t.event("CheckpointActivated", &Checkpoint::subscribe);
}

}  // namespace game
