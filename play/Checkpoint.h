#pragma once
// A checkpoint of the level content: every collider that enters its trigger volume is logged
// ("Activate"), and the player's entry raises `CheckpointActivated` for whoever subscribed (code
// through `addCheckpointListener`, content and scripts through the registered event).

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace game {

/// Raises `CheckpointActivated` when the player enters.
class Checkpoint : public engine::Behaviour {
 public:
  /// Listeners that a copy does not take: it starts with none and subscribes its own.
  using Listeners = engine::FreshOnCopy<std::vector<engine::Action>>;
  /// Registers the event `CheckpointActivated`.
  static void registerType(engine::TypeBuilder<Checkpoint>& t);

  /// A checkpoint without subscribers.
  Checkpoint() = default;
  /// A copy starts without subscribers: they subscribe at run time.
  Checkpoint(const Checkpoint& other) = default;
  /// Subscribers, run in order when the player enters.
  Listeners CheckpointActivated;

  /// Adds a subscriber to `CheckpointActivated`.
  void addCheckpointListener(engine::Action listener);

 protected:
  /// Logs "Activate"; a "Player" collider raises the event.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  static void subscribe(Checkpoint& checkpoint, engine::Action listener);
};

}  // namespace game
