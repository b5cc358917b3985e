/*
 * Hides a finish marker when the player touches it and passes the completion on to the published
 * game manager.
 */
#include "play/LevelComplete.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "play/GameManager.h"

namespace game {

void LevelComplete::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != "Player") return;
  if (auto* animator = gameObject().getComponentInParent<engine::Animator>())
    animator->setEnabled(false);
  if (auto* mesh = gameObject().getComponentInParent<engine::MeshRenderer>())
    mesh->setEnabled(false);
  // The marker is already hidden here, so without a manager it vanishes and the level simply goes
  // on.
  if (GameManager* manager = GameManager::instance.get())
    manager->LevelComplete();
  else
    engine::log("LevelComplete: the player arrived but there is no game manager; nothing happens");
}

void LevelComplete::registerType(engine::TypeBuilder<LevelComplete>& /*t*/) {}

}  // namespace game
