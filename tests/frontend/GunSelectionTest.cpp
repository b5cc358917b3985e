// The play mode: published by the mode panel when it is first shown, chosen with SelectMode, and
// still read after the menu scene is gone, by every later gameplay load, until a new panel shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Button.h"
#include "frontend/CanvasMenu.h"
#include "frontend/FrontendTypes.h"
#include "frontend/GunSelection.h"

namespace game {
namespace {

// Drives the mode panel through real scene changes, using small stand-alone scenes registered in
// the runtime's catalogue. The fixture loads a scene, shows the hidden panel and hands it to the
// test, which then reads the choice back through the static getGunIndex. That getter follows the
// live panel while there is one and keeps the last choice once its scene is gone. The
// parameterised half checks what SelectMode does to the panel, the stunt list, the button
// animators and the active scene.
constexpr float kFrame = 1.0f / 60;

class GunSelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::registerEngineTypes();
    registerFrontendTypes();
    engine::Log::get().startCapture();
    // "MainMenu" holds a hidden mode panel; the gameplay scene holds nothing of the menu.
    rt.catalogue().add("MainMenu", [] {
      // The factory returns a new source for each load, so loading "MainMenu" twice yields a fresh
      // panel and not the old one with its choice.
      return std::make_unique<engine::FunctionSceneSource>(
          std::vector<std::function<void(engine::Scene&)>>{[](engine::Scene& s) {
            engine::GameObject& panel = s.createObject("ModePanel");
            panel.addComponent<GunSelection>();
            // Hidden from the start, so the panel publishes nothing until a test shows it.
            panel.setActive(false);
          }});
    });
    rt.catalogue().add("Loading", [] {
      return std::make_unique<engine::FunctionSceneSource>(
          std::vector<std::function<void(engine::Scene&)>>{
              [](engine::Scene& s) { s.createObject("Bar"); }});
    });
    rt.catalogue().add("GamePlayRobots", [] {
      return std::make_unique<engine::FunctionSceneSource>(
          std::vector<std::function<void(engine::Scene&)>>{
              [](engine::Scene& s) { s.createObject("Level"); }});
    });
  }
  void TearDown() override { engine::Log::get().stopCapture(); }

  void load(const char* scene) {
    // The frame after the request lets the scene change take place. The assertion ends only this
    // helper when it fails, not the calling test.
    rt.loadScene(scene);
    rt.runFrame(kFrame);
    ASSERT_EQ(rt.activeScene().name(), scene);
  }
  /// Shows the menu's mode panel, as the robot selection's continue button does.
  GunSelection& showModePanel() {
    // Finds the panel by its root path, which works although it is inactive. "MainMenu" must be
    // loaded first, since the result is used without a null check.
    engine::GameObject* panel = rt.find("/ModePanel");
    panel->setActive(true);
    return *panel->getComponent<GunSelection>();
  }

  engine::Runtime rt;
};

TEST_F(GunSelectionTest, ChoiceOutlivesTheMenuAndHoldsForReplays) {
  load("MainMenu");
  GunSelection& panel = showModePanel();
  EXPECT_EQ(GunSelection::instance.get(), &panel) << "published when first shown";
  panel.SelectMode(2);
  EXPECT_EQ(panel.GunIndex, 2);
  EXPECT_EQ(GunSelection::getGunIndex(), 2);
  EXPECT_TRUE(engine::Log::get().contains("GunSelection: play mode 2 chosen"));

  // From here on the panel reference dangles, because its scene is unloaded. Only the static
  // members may be used.
  load("GamePlayRobots");
  EXPECT_EQ(GunSelection::instance.get(), nullptr);
  EXPECT_EQ(GunSelection::getGunIndex(), 2);
  // Loading the scene again checks that reading the mode does not consume it.
  load("GamePlayRobots");  // a replay
  EXPECT_EQ(GunSelection::getGunIndex(), 2);
}

TEST_F(GunSelectionTest, NewPanelPublishesZeroWhenFirstShown) {
  load("MainMenu");
  showModePanel().SelectMode(3);
  load("GamePlayRobots");
  load("MainMenu");
  // The second "MainMenu" has a panel of its own with GunIndex 0, but hidden it must not overwrite
  // the stored 3. Showing it does.
  EXPECT_EQ(GunSelection::getGunIndex(), 3) << "the hidden new panel has not published yet";
  showModePanel();
  EXPECT_EQ(GunSelection::getGunIndex(), 0);
}

TEST_F(GunSelectionTest, ScriptsChooseAndReadThroughTheRegistry) {
  load("MainMenu");
  GunSelection& panel = showModePanel();
  const engine::TypeInfo* type = engine::TypeRegistry::get().find("GunSelection");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"GunIndex", "instance", "StuntLevels", "ModesButtons"})
    EXPECT_NE(type->field(field), nullptr) << field;

  engine::Value result;
  const engine::Value mode[] = {engine::Value(4)};
  // The registry call takes the component as a base pointer, hence the cast from the concrete
  // panel.
  ASSERT_TRUE(type->operation("SelectMode")
                  ->call(static_cast<engine::Component*>(&panel), mode, result)
                  .ok());
  // getGunIndex is static, so it is called without an object, and the empty list stands for no
  // arguments.
  ASSERT_TRUE(type->operation("getGunIndex")->call(nullptr, {}, result).ok());
  EXPECT_EQ(result.asInt(), 4);

  // A script that writes the live panel's field changes the mode read in play.
  ASSERT_TRUE(
      type->field("GunIndex")->set(static_cast<engine::Component*>(&panel), engine::Value(1)).ok());
  EXPECT_EQ(GunSelection::getGunIndex(), 1);
  // The value written through reflection bypassed SelectMode, so this load shows that a direct
  // field write also outlives the panel.
  load("GamePlayRobots");
  EXPECT_EQ(GunSelection::getGunIndex(), 1);
}

TEST_F(GunSelectionTest, StoryOpensTheMenusStoryScreenAndBackReturnsToThePlayScreen) {
  load("MainMenu");
  GunSelection& panel = showModePanel();
  // Without a menu the panel still hides itself and says once what it skipped.
  panel.Back();
  // Back hid the panel, so it is shown again to give the second call the same starting state. Both
  // calls miss the menu, yet the message is counted once.
  panel.gameObject().setActive(true);
  panel.Back();
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_EQ(engine::Log::get().count("GunSelection: no CanvasMenu"), 1u);

  // The menu is added only after the panel has already run without one, so the panel must find it
  // at the time of the call.
  auto& menu = rt.createObject("Canvas").addComponent<CanvasMenu>();
  engine::GameObject& story = rt.createObject("storymode");
  engine::GameObject& playScreen = rt.createObject("dailLevelSelection");
  // Both screens start hidden, so each later check can pass only if the panel opened that screen.
  story.setActive(false);
  playScreen.setActive(false);
  menu.storymode = &story;
  menu.dailLevelSelection = &playScreen;

  panel.gameObject().setActive(true);
  panel.SelectMode(1);
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_TRUE(story.activeSelf());
  panel.gameObject().setActive(true);
  panel.Back();
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_TRUE(playScreen.activeSelf());
}

/// What choosing one mode does in the menu.
struct ModeCase {
  int mode;
  bool panelStays;
  const char* sceneAfter;
  bool stuntLevelsShown;
  int animatedButton;  // -1: none
};

// Combines the scene fixture with the case table, so each case starts with its own runtime and
// catalogue.
class ModeActions : public GunSelectionTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ModeActions, EachModeLeavesForItsOwnNextStep) {
  const ModeCase& c = GetParam();
  load("MainMenu");
  GunSelection& panel = showModePanel();
  engine::GameObject& stunts = rt.createObject("StuntLevels");
  // Hidden first, so only mode 4 can make it visible.
  stunts.setActive(false);
  panel.StuntLevels = &stunts;
  // Buttons are indexed from 0 and modes from 1, so mode 3 animates button 2 and mode 4 animates
  // button 3.
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& b = rt.createObject("Mode" + std::to_string(i));
    panel.ModesButtons.emplace_back(&b.addComponent<engine::Button>());
    // Animators start disabled, which makes an enabled one proof that SelectMode switched it on.
    b.addComponent<engine::Animator>().setEnabled(false);
  }
  auto animated = [&](int i) {
    return panel.ModesButtons[static_cast<std::size_t>(i)]
        ->gameObject()
        .getComponent<engine::Animator>()
        ->enabled();
  };
  panel.SelectMode(c.mode);
  EXPECT_EQ(GunSelection::getGunIndex(), c.mode);
  EXPECT_EQ(panel.gameObject().activeSelf(), c.panelStays);
  EXPECT_EQ(stunts.activeSelf(), c.stuntLevelsShown);
  // Checks all four buttons, so animating the wrong one or an extra one fails as well.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(animated(i), i == c.animatedButton) << "button " << i;
  // Mode 3 asks for an interstitial on its way out. With no ads service the request is only
  // logged, and the scene change below must still happen.
  if (c.mode == 3) {
    EXPECT_TRUE(engine::Log::get().contains("no ads service; the interstitial is skipped"));
  }
  // The scene is read only after a frame, because a requested load has not taken effect before
  // then.
  rt.runFrame(kFrame);
  EXPECT_EQ(rt.activeScene().name(), c.sceneAfter);
  EXPECT_EQ(GunSelection::getGunIndex(), c.mode) << "the choice survives the menu";
}

// Mode 1 hides the panel and stays in the menu, 2 and 3 leave for "Loading", and 4 opens the stunt
// list. Mode 7 has no step of its own: it is stored, but nothing else changes.
INSTANTIATE_TEST_SUITE_P(Modes, ModeActions,
                         testing::Values(ModeCase{1, false, "MainMenu", false, -1},
                                         ModeCase{2, true, "Loading", false, -1},
                                         ModeCase{3, true, "Loading", false, 2},
                                         ModeCase{4, true, "MainMenu", true, 3},
                                         ModeCase{7, true, "MainMenu", false, -1}));

}  // namespace
}  // namespace game
