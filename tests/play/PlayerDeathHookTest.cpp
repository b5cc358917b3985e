// The player-death hook: the shooter's death report ends the level with its reason, and the hook
// stays harmless without a manager or once it is gone.
#include <gtest/gtest.h>

#include "core/Interstitial.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "platform/shooter/ShooterController.h"
#include "platform/shooter/ShooterHud.h"
#include "play/GameManager.h"
#include "play/PlayerDeathHook.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Builds a display and a player controller that reports to it, kills the player or reports a death
// directly, and watches the game-over panel, the reason text and a counter of adverts. The manager
// is not part of `SetUp`, because the tests differ in whether one exists when the death is
// reported. Hooks are added by each test too, since the object they sit on and the moment they
// appear are what is being tested.
class PlayerDeathHookTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The callback points into this fixture; `GameTest::TearDown` replaces it with an empty one
    // before the fixture is destroyed.
    setInterstitialHook([this] { ++adverts; });
    hudObject = &rt.createObject("ShooterHud");
    hud = &hudObject->addComponent<platform::ShooterHud>();
    player = &rt.createObject("Player").addComponent<platform::ShooterController>();
    player->hud = hud;
  }
  GameManager& addManager() {
    gameOver = &rt.createObject("GameOver");
    gameOver->setActive(false);
    reason = &rt.createObject("Reason", gameOver).addComponent<engine::Text>("old");
    auto& manager = rt.createObject("GameManager").addComponent<GameManager>();
    manager.dailGameOver = gameOver;
    manager.conditiontext = reason;
    return manager;
  }

  engine::GameObject* hudObject = nullptr;
  platform::ShooterHud* hud = nullptr;
  platform::ShooterController* player = nullptr;
  engine::GameObject* gameOver = nullptr;
  engine::Text* reason = nullptr;
  int adverts = 0;
};

TEST_F(PlayerDeathHookTest, DeathEndsTheLevelWithItsReason) {
  addManager();
  hudObject->addComponent<PlayerDeathHook>();
  rt.runFrame(kFrame);

  player->die();
  EXPECT_TRUE(gameOver->activeSelf());
  EXPECT_EQ(rt.timeScale(), 0);
  EXPECT_EQ(reason->text(), "YOU ARE DEAD!");
  EXPECT_EQ(adverts, 1);
}

TEST_F(PlayerDeathHookTest, HookOnAnotherObjectFollowsItsDisplay) {
  addManager();
  // This hook has no `hud` and its object carries no display, so it logs and stays unsubscribed.
  rt.createObject("DeathHook").addComponent<PlayerDeathHook>();
  EXPECT_TRUE(engine::Log::get().contains("no ShooterHud set or on the object"));

  // A hook that names the display subscribes when its object is first shown.
  engine::GameObject& later = rt.createObject("LaterHook");
  // Hidden first, so that `hud` is filled in before the hook's start-up looks for it.
  later.setActive(false);
  later.addComponent<PlayerDeathHook>().hud = hud;
  later.setActive(true);
  player->die();
  EXPECT_EQ(reason->text(), "YOU ARE DEAD!");
  EXPECT_EQ(adverts, 1) << "only the subscribed hook ends the level";
}

TEST_F(PlayerDeathHookTest, WithoutManagerOrOnceGoneNothingBreaks) {
  hudObject->addComponent<PlayerDeathHook>();
  hud->reportDead();
  EXPECT_TRUE(engine::Log::get().contains("there is no game manager"));

  rt.destroy(hudObject->getComponent<PlayerDeathHook>());
  rt.runFrame(kFrame);
  // The manager is added only after the hook is gone, so a closed panel cannot be put down to a
  // missing manager.
  addManager();
  hud->reportDead();
  EXPECT_FALSE(gameOver->activeSelf());
  EXPECT_EQ(adverts, 0);
}

}  // namespace
}  // namespace game
