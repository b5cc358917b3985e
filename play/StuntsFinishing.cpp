/*
 * Turns a player's entry into the finish volume into a LevelComplete call on the published game
 * manager, and just logs when there is none.
 */
#include "play/StuntsFinishing.h"

#include "engine/Log.h"
#include "play/GameManager.h"

namespace game {

void StuntsFinishing::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  if (GameManager* manager = GameManager::instance.get())
    manager->LevelComplete();
  else
    engine::log(
        "StuntsFinishing: the player arrived but there is no game manager; nothing happens");
}

void StuntsFinishing::registerType(engine::TypeBuilder<StuntsFinishing>& /*t*/) {}

}  // namespace game
