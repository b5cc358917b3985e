/*
 * Links the shooter display's death report to the game manager. On creation the hook finds its
 * display and subscribes; each later report runs onPlayerDead, which ends the game and then fills
 * in the reason.
 */
#include "play/PlayerDeathHook.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "play/GameManager.h"

namespace game {

void PlayerDeathHook::onCreate() {
  // A display that is already set wins; the object's own is just the fallback.
  if (!hud) hud = gameObject().getComponent<platform::ShooterHud>();
  platform::ShooterHud* display = hud.get();
  if (!display) {
    engine::log("PlayerDeathHook on '" + gameObject().path() +
                "': no ShooterHud set or on the object; the player's death does not end the game");
    return;
  }
  // The display keeps the listener; the handle makes it harmless once this hook is gone.
  engine::Handle<PlayerDeathHook> self(this);
  display->addDeadListener([self] {
    if (PlayerDeathHook* hook = self.get()) hook->onPlayerDead();
  });
}

void PlayerDeathHook::onPlayerDead() {
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    engine::log("PlayerDeathHook: the player died but there is no game manager; nothing ends");
    return;
  }
  // The game ends before the text is looked up, so a missing conditiontext costs the reason line
  // and not the game over.
  manager->GameOver();
  if (engine::Text* reason = manager->conditiontext.get())
    reason->setText(std::string(kYouAreDead));
  else
    steps_.logNotSetOn("the game manager's", *manager, &GameManager::conditiontext,
                       "no reason shown");
}

void PlayerDeathHook::registerType(engine::TypeBuilder<PlayerDeathHook>& t) {
  t.field("hud", &PlayerDeathHook::hud);
  t.operation("onPlayerDead", &PlayerDeathHook::onPlayerDead);
}

}  // namespace game
