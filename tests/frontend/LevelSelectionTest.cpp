// The story level selection: the stored progress opens the level buttons (every one in a
// development build), a chosen level is stored at once with its objective shown, OK enables
// play, and play leaves for "Loading" half a second after asking for an interstitial.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "core/Preferences.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/CanvasMenu.h"
#include "frontend/LevelSelection.h"
#include "platform/application/Application.h"

namespace game {
namespace {

// Builds the level screen from plain objects, with numbered buttons, lock children, an objective
// panel and a play button, then drives the methods its buttons would call. Stored progress is read
// when the screen starts, so tests set the preferences before the first frame. PressLevel stores
// the level, Ok makes play usable, and Level starts the delayed move to "Loading". Preferences and
// the development flag are shared by the whole process, so the fixture resets them around each
// test.
constexpr float kFrame = 1.0f / 60;

class LevelSelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    app::registerAllTypes();
    engine::Log::get().startCapture();
    Preferences::resetForTests();
    rt.catalogue().add("Loading", [] {
      return std::make_unique<engine::FunctionSceneSource>(
          std::vector<std::function<void(engine::Scene&)>>{
              [](engine::Scene& s) { s.createObject("Bar"); }});
    });
  }
  void TearDown() override {
    // The flag lives outside the runtime, so a development case would otherwise open every level
    // in later tests.
    platform::Application::get().setDevelopmentBuild(false);
    engine::Log::get().stopCapture();
    Preferences::resetForTests();
  }

  /// A selection with `levels` buttons, each with its "_lock" child; no frame has run.
  LevelSelection& build(int levels) {
    // The returned selection has not started yet, which leaves tests free to change preferences or
    // lists before running a frame.
    engine::GameObject& root = rt.createObject("storymode");
    auto& selection = root.addComponent<LevelSelection>();
    for (int i = 1; i <= levels; ++i) {
      engine::GameObject& b = rt.createObject("Level" + std::to_string(i), &root);
      selection.Levels.emplace_back(&b.addComponent<engine::Button>());
      // The lock marker starts hidden, so a level counts as locked only if the selection shows it.
      // An untouched button never passes as locked.
      rt.createObject(LevelSelection::kLockChild, &b).setActive(false);
      selection.LevelsObjective.push_back("Objective " + std::to_string(i));
    }
    engine::GameObject& panel = rt.createObject("objectivepanel", &root);
    panel.setActive(false);
    selection.objectivepanel = &panel;
    selection.Missions = &rt.createObject("Missions", &panel).addComponent<engine::Text>();
    selection.play = &rt.createObject("play", &root).addComponent<engine::Button>();
    return selection;
  }
  // Levels are numbered from 1 and the list from 0. Both signs are required: the button refuses
  // input and its marker is visible. An open level that still shows its lock is therefore not
  // reported by this helper.
  static bool locked(const LevelSelection& s, int level) {
    const engine::Button* b = s.Levels[static_cast<std::size_t>(level - 1)].get();
    return !b->interactable() && b->gameObject().child(LevelSelection::kLockChild)->activeSelf();
  }

  engine::Runtime rt;
};

struct UnlockCase {
  const char* name;
  // Counts the levels opened beyond the first: 0 opens one level and 3 opens four. Stored 40 is
  // more than there are buttons and opens all 11.
  int unlockLevel;
  bool developmentBuild;
  int openLevels;
};

class Unlocking : public LevelSelectionTest, public testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlocking, StoredProgressOpensTheFirstLevelsAndLocksTheRest) {
  const UnlockCase& c = GetParam();
  // Both settings must be in place before the frame below, in which the selection applies them to
  // its buttons.
  Preferences::Instance().setUnlockLevel(c.unlockLevel);
  platform::Application::get().setDevelopmentBuild(c.developmentBuild);
  LevelSelection& s = build(11);
  rt.runFrame(kFrame);
  for (int level = 1; level <= 11; ++level)
    EXPECT_EQ(locked(s, level), level > c.openLevels) << "level " << level;
  EXPECT_FALSE(s.play->interactable());
  // A development build does more than open the buttons: it also raises the stored progress, here
  // from 0 to 11.
  if (c.developmentBuild) EXPECT_EQ(Preferences::Instance().getUnlockLevel(), 11);
}

INSTANTIATE_TEST_SUITE_P(Progress, Unlocking,
                         testing::Values(UnlockCase{"Fresh", 0, false, 1},
                                         UnlockCase{"ThreeMore", 3, false, 4},
                                         UnlockCase{"BeyondTheButtons", 40, false, 11},
                                         UnlockCase{"DevelopmentBuild", 0, true, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectionTest, AChosenLevelIsStoredAtOnceAndItsObjectiveShown) {
  LevelSelection& s = build(11);
  rt.runFrame(kFrame);
  s.PressLevel(3);
  EXPECT_EQ(Preferences::Instance().getLevel(), 3);
  EXPECT_TRUE(s.objectivepanel->activeSelf());
  EXPECT_EQ(s.Missions->text(), "Objective 3");
  // Hidden again so the next press shows whether an invalid level reopens it.
  s.objectivepanel->setActive(false);
  // Outside 1..11 the level is still stored, but there is no objective to show.
  s.PressLevel(12);
  EXPECT_EQ(Preferences::Instance().getLevel(), 12);
  EXPECT_FALSE(s.objectivepanel->activeSelf());
  EXPECT_EQ(s.Missions->text(), "Objective 3");
  // A selection with fewer objective texts than levels logs instead of reading past them.
  s.LevelsObjective.resize(2);
  s.PressLevel(5);
  EXPECT_EQ(Preferences::Instance().getLevel(), 5);
  EXPECT_TRUE(engine::Log::get().contains("LevelSelection: no objective for level 5"));
}

TEST_F(LevelSelectionTest, OkEnablesPlayWhichLeavesForLoadingHalfASecondLater) {
  LevelSelection& s = build(3);
  rt.runFrame(kFrame);
  s.PressLevel(1);
  // Choosing a level is not enough to enable play; only Ok does that.
  EXPECT_FALSE(s.play->interactable());
  s.Ok();
  EXPECT_TRUE(s.play->interactable());
  s.Level();
  EXPECT_TRUE(engine::Log::get().contains("no ads service; the interstitial is skipped"));
  // 25 frames are about 0.42 s, short of the half second. The 10 that follow bring the total to
  // 35, about 0.58 s, so the change must fall between the two checks.
  for (int i = 0; i < 25; ++i) rt.runFrame(kFrame);
  EXPECT_NE(rt.activeScene().name(), "Loading");
  for (int i = 0; i < 10; ++i) rt.runFrame(kFrame);
  EXPECT_EQ(rt.activeScene().name(), "Loading");
}

TEST_F(LevelSelectionTest, ChoosingALevelPlaysTheMenuClick) {
  LevelSelection& s = build(3);
  rt.runFrame(kFrame);
  // The first press happens without a menu and only logs, so it adds nothing to the request count
  // checked at the end.
  s.PressLevel(2);
  EXPECT_TRUE(
      engine::Log::get().contains("LevelSelection: no CanvasMenu; the click is not played"));

  engine::AudioClip click("Click", 0.2f);
  engine::GameObject& canvas = rt.createObject("Canvas");
  auto& source = canvas.addComponent<engine::AudioSource>();
  auto& menu = canvas.addComponent<CanvasMenu>();
  menu.buttonSound = &click;
  rt.runFrame(kFrame);  // the menu takes its own audio source
  s.PressLevel(3);
  // Level 40 has no button and no objective, but the click and the stored level do not depend on
  // either. With level 3 that makes two requests.
  s.PressLevel(40);  // no objective, still a click
  EXPECT_EQ(source.requests(), 2u);
  EXPECT_EQ(Preferences::Instance().getLevel(), 40);
}

}  // namespace
}  // namespace game
