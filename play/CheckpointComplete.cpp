/*
 * Turns the player's entry into a LevelComplete call on the game manager found at that moment;
 * without one, the entry leaves only a log line.
 */
#include "play/CheckpointComplete.h"

#include "engine/Log.h"
#include "play/GameManager.h"

namespace game {

void CheckpointComplete::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  if (GameManager* manager = GameManager::instance.get())
    manager->LevelComplete();
  else
    engine::log(
        "CheckpointComplete: the player arrived but there is no game manager; nothing happens");
}

void CheckpointComplete::registerType(engine::TypeBuilder<CheckpointComplete>& /*t*/) {}

}  // namespace game
