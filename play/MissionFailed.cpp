/*
 * Turns a player's entry into the zone into a GameOver call on the published game manager, and
 * just logs when there is none.
 */
#include "play/MissionFailed.h"

#include "engine/Log.h"
#include "play/GameManager.h"

namespace game {

void MissionFailed::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  if (GameManager* manager = GameManager::instance.get())
    manager->GameOver();
  else
    engine::log("MissionFailed: the player arrived but there is no game manager; nothing happens");
}

void MissionFailed::registerType(engine::TypeBuilder<MissionFailed>& /*t*/) {}

}  // namespace game
