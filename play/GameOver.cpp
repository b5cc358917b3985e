/*
 * Turns a trigger entry into game-over calls on the scene's manager; where the scene has none, a
 * match is only logged.
 */
#include "play/GameOver.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "play/GameManager.h"

namespace game {

void GameOver::onTriggerEnter(engine::Collider& other) {
  for (const std::string& tag : tags) {
    if (tag != other.tag()) continue;
    // Searched anew for each match, so no manager reference is kept between entries.
    if (GameManager* manager = runtime().findObjectOfType<GameManager>())
      manager->GameOver();
    else
      engine::log("GameOver: '" + tag + "' entered but the scene has no game manager");
  }
}

void GameOver::registerType(engine::TypeBuilder<GameOver>& t) {
  t.field("tags", &GameOver::tags);
}

}  // namespace game
