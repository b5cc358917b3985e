// The in-play cash counter: it starts from the stored balance, shows and stores itself every
// frame, takes the game manager's bonus, and stores even without a read-out.
#include <gtest/gtest.h>

#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "play/GameManager.h"
#include "play/ScoreManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class ScoreManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ScoreManager::Score = 12345;  // left over from an earlier scene
  }
  int balance() { return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey); }
};

TEST_F(ScoreManagerTest, BonusReachesReadOutAndBalanceOneFrameLater) {
  GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameCashKey, 500);
  engine::GameObject& counter = rt.createObject("Cash");
  auto& readOut = counter.addComponent<engine::Text>("0");
  counter.addComponent<ScoreManager>();
  auto& manager = rt.createObject("GameManager").addComponent<GameManager>();

  rt.runFrame(kFrame);
  EXPECT_EQ(ScoreManager::Score, 500);
  EXPECT_EQ(readOut.text(), "500");

  manager.AddingScore();
  EXPECT_EQ(ScoreManager::Score, 650);
  EXPECT_EQ(balance(), 500) << "stored by the counter's next frame";
  rt.runFrame(kFrame);
  EXPECT_EQ(readOut.text(), "650");
  EXPECT_EQ(balance(), 650);
}

TEST_F(ScoreManagerTest, StoresWithoutAReadOut) {
  GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameCashKey, 40);
  rt.createObject("Cash").addComponent<ScoreManager>();
  rt.runFrame(kFrame);
  ScoreManager::Score += 60;
  rt.runFrame(kFrame);
  rt.runFrame(kFrame);
  EXPECT_EQ(balance(), 100);
  EXPECT_EQ(engine::Log::get().count("no Text on the object"), 1u);
}

}  // namespace
}  // namespace game
