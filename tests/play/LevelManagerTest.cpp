// The level content switch: only the current level's content is active after the first frame,
// testing mode stores and activates its level, and levels outside the list switch nothing on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Preferences.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/settings/Settings.h"
#include "play/LevelManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Runs a LevelManager for one frame over a table of cases and compares which level objects end up
// active. A row gives the stored level, the testing switch with its level, and one active flag per
// list entry before and after; entry i belongs to level i + 1. The test writes the stored level
// first, then fills the manager, and only then runs the frame in which the switch happens. A
// separate test puts a null entry in the list.
struct SwitchCase {
  const char* name;
  int storedLevel;
  bool isTesting;
  int testLevel;
  std::vector<bool> activeBefore;
  std::vector<bool> activeAfter;
  int levelAfter;
};
// Google Test finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SwitchCase.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelManagerTest : public GameTest {};

class LevelSwitch : public LevelManagerTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(LevelSwitch, ActivatesTheLevelBeingPlayed) {
  const SwitchCase& c = GetParam();
  Preferences::Instance().setLevel(c.storedLevel);
  std::vector<engine::GameObject*> levels;
  auto& manager = rt.createObject("LevelManager").addComponent<LevelManager>();
  // Both flag lists are read with the same index, so a row must give activeBefore and activeAfter
  // the same length.
  for (std::size_t i = 0; i < c.activeBefore.size(); ++i) {
    engine::GameObject& level = rt.createObject("Level" + std::to_string(i + 1));
    level.setActive(c.activeBefore[i]);
    levels.push_back(&level);
    manager.Levels.push_back(&level);
  }
  // Row TestingLevel2 stores 5 and tests 2: entry 1 is switched on, entries 0 and 3 stay on, and
  // the stored level becomes 2.
  manager.isTesting = c.isTesting;
  manager.TestLevel = c.testLevel;

  rt.runFrame(kFrame);
  for (std::size_t i = 0; i < levels.size(); ++i)
    EXPECT_EQ(levels[i]->activeSelf(), c.activeAfter[i]) << "Levels[" << i << "]";
  EXPECT_EQ(Preferences::Instance().getLevel(), c.levelAfter);
  EXPECT_EQ(rt.settings().getInt("_Level"), c.levelAfter);
  EXPECT_TRUE(engine::Log::get().contains(".........Levels LEngth " +
                                          std::to_string(c.activeBefore.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSwitch,
    testing::Values(
        SwitchCase{"Level3Of5",
                   3,
                   false,
                   0,
                   {true, true, false, true, false},
                   {false, false, true, false, false},
                   3},
        SwitchCase{"NothingChosen", 0, false, 0, {true, true, true}, {false, false, false}, 0},
        SwitchCase{"BeyondTheList", 7, false, 0, {true, false, true}, {false, false, false}, 7},
        // The other entries keep their scene state in testing mode.
        SwitchCase{
            "TestingLevel2", 5, true, 2, {true, false, false, true}, {true, true, false, true}, 2},
        SwitchCase{"TestingOutsideTheList", 1, true, 9, {false, true}, {false, true}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, UnsetEntryIsLoggedAndSkipped) {
  Preferences::Instance().setLevel(2);
  auto& manager = rt.createObject("LevelManager").addComponent<LevelManager>();
  engine::GameObject& second = rt.createObject("Level2");
  second.setActive(false);
  // Level 2 selects index 1, so the null at index 0 must be passed over without ending the switch.
  manager.Levels = {nullptr, &second};
  rt.runFrame(kFrame);
  EXPECT_TRUE(second.activeSelf());
  EXPECT_TRUE(engine::Log::get().contains("'Levels' entry 0 is not set"));
}

}  // namespace
}  // namespace game
