// The game manager in a gameplay scene built in code: level start, the story-mode level timer,
// completion and game over, car damage, pause and settings, leaving the scene, delayed calls,
// scene events, the registered names and a scene without references.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Interstitial.h"
#include "core/Preferences.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GunSelection.h"
#include "platform/car/CarController.h"
#include "play/GameManager.h"
#include "play/LevelManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Initial text of the game over panel's reason. Finding it unchanged proves that the manager has
// not written there.
constexpr const char* kReason = "reason from the scene";

/// A button press on the manager, for tables of cases.
using Press = std::function<void(GameManager&)>;

// Fixture for a gameplay scene built in code. SetUp prepares the advert hook and the scenes a
// button can lead to, and `build` then makes the panels and the manager. Tests run the frames
// themselves, so they can change state before the manager's first frame.
class GameManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The tested control modes are 0, 1 and 2, so -1 shows up a button that sets nothing. The
    // field is static and outlives the test, which is why TearDown puts it back.
    platform::CarController::mobileControlMode = -1;
    // Each request records what the player saw at that moment.
    setInterstitialHook([this] {
      // The hook runs inside the request, so it sees the state before the manager goes on. One
      // entry is added per request, which lets tests use the size as the number of adverts asked
      // for.
      adTimeScales.push_back(rt.timeScale());
      // The panel pointer is null in a test that does not call `build`, and a game over there
      // still reaches this hook.
      adWithGameOverShown.push_back(gameOver && gameOver->activeSelf());
    });
    // A scene load needs a catalogue entry. These hold a single root object named after the scene,
    // enough to tell which one became active.
    for (const char* name : {"Loading", "GamePlayRobots", "MainMenu"})
      rt.catalogue().add(name, [name] {
        return std::make_unique<engine::FunctionSceneSource>(
            std::vector<std::function<void(engine::Scene&)>>{
                [name](engine::Scene& s) { s.createObject(std::string(name) + "Root"); }});
      });
  }
  void TearDown() override {
    platform::CarController::mobileControlMode = platform::CarController::kSteeringWheel;
    GameTest::TearDown();
  }

  /// Chooses the play mode as the menu does: a mode panel is shown, takes the choice and goes.
  void choosePlayMode(int mode) {
    engine::GameObject& panel = rt.createObject("ModePanel");
    // The panel holds the choice; the menu's own actions for it are not part of play.
    panel.addComponent<GunSelection>().GunIndex = mode;
    // The panel is given up before the manager is created, so the chosen mode has to reach the
    // manager without it.
    rt.destroy(&panel);
  }

  engine::GameObject* panel(const char* name, bool active, engine::GameObject* parent = nullptr) {
    engine::GameObject& object = rt.createObject(name, parent);
    object.setActive(active);
    return &object;
  }
  engine::Text* text(const char* name, engine::GameObject* parent, const char* initial = "") {
    return &rt.createObject(name, parent).addComponent<engine::Text>(initial);
  }

  /// The gameplay scene's panels and its manager for `level` in `mode`; no frame has run.
  void build(int level, int mode, std::vector<float> leftTime) {
    // Level and mode are put in place before the manager exists, so that it finds them whenever it
    // first reads them.
    Preferences::Instance().setLevel(level);
    choosePlayMode(mode);
    hud = panel("GamePlay", false);
    pause = panel("Pause", false);
    gameOver = panel("GameOver", false);
    levelComplete = panel("LevelComplete", false);
    // The button starts active under an inactive parent. Tests therefore look at its own flag,
    // which changes independently of the panel around it.
    next = panel("Next", true, levelComplete);
    wait = panel("Wait", true);
    waitImage = &wait->addComponent<engine::Image>();
    setting = panel("Setting", false);
    msn = panel("Briefing", false);
    msgs = text("BriefingText", msn, "old briefing");
    condition = text("Condition", gameOver, kReason);
    timer = text("Timer", hud);

    gm = &rt.createObject("GameManager").addComponent<GameManager>();
    gm->dailPause = pause;
    gm->dailGamePlay = hud;
    gm->dailGameOver = gameOver;
    gm->dialLevelComplete = levelComplete;
    gm->pnWait = wait;
    gm->pnSetting = setting;
    gm->nextBtn = next;
    gm->msnPanel = msn;
    gm->gameMsgs = msgs;
    gm->conditiontext = condition;
    gm->m_text = timer;
    // Briefings are found by level minus one: level 3 shows the third text. Level 0 and levels
    // above 3 have none here.
    gm->Msg = {"Reach the bridge", "Save the bus", "Beat the drones"};
    // Times use the same offset as the briefings, so level 2 counts down the second entry.
    gm->m_leftTime = std::move(leftTime);
  }

  /// Runs frames while `condition` holds (at most `limit` seconds).
  void runWhile(const std::function<bool()>& condition, float limit = 120) {
    // `t` grows by the frame length whatever the time scale is, so the limit also ends the loop
    // while play is stopped. The condition is tested before a frame, so the loop stops right after
    // the frame that made it false.
    for (float t = 0; condition() && t < limit; t += kFrame) rt.runFrame(kFrame);
  }
  // The index counts from zero: `left(2)` is the time of level 3.
  float left(std::size_t index) const { return gm->m_leftTime[index]; }

  std::vector<float> adTimeScales;
  std::vector<bool> adWithGameOverShown;
  // Null until `build` runs; the advert hook depends on that.
  engine::GameObject *hud = nullptr, *pause = nullptr, *gameOver = nullptr,
                     *levelComplete = nullptr, *next = nullptr, *wait = nullptr, *setting = nullptr,
                     *msn = nullptr;
  engine::Image* waitImage = nullptr;
  engine::Text *msgs = nullptr, *condition = nullptr, *timer = nullptr;
  GameManager* gm = nullptr;
};

// ---------------------------------------------------------------- level start

TEST_F(GameManagerTest, LevelStartShowsHudAndBriefingAndFadesTheWaitPanelInRealTime) {
  build(3, 1, {60, 60, 60});
  // This value, the health of 0.3 and the time scale of 0 are all wrong for a fresh level, so the
  // first frame has to reset them for the checks below to pass.
  waitImage->setAlpha(0.2f);
  gm->currentHealth = 0.3f;
  rt.setTimeScale(0);
  // The manager is already published when the component is added, before any frame.
  EXPECT_EQ(GameManager::instance.get(), gm);

  rt.runFrame(kFrame);
  EXPECT_EQ(rt.timeScale(), 1);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FLOAT_EQ(gm->currentHealth, 1);
  EXPECT_FLOAT_EQ(gm->totalHealth, 1);
  EXPECT_TRUE(msn->activeSelf());
  EXPECT_EQ(msgs->text(), "Beat the drones");
  EXPECT_FLOAT_EQ(waitImage->alpha(), 1);
  EXPECT_TRUE(waitImage->isFading());

  // The fade ignores the time scale: paused play still sees the scene appear.
  gm->BtnPause();
  run(1.0f);
  // Half of the alpha is gone after 1 s, so the whole fade takes 2 s. The next 1.1 s run past its
  // end, where alpha has to stay at 0.
  EXPECT_NEAR(waitImage->alpha(), 0.5f, 0.02f);
  run(1.1f);
  EXPECT_FLOAT_EQ(waitImage->alpha(), 0);

  gm->HideMsnBriefingNow();
  EXPECT_FALSE(msn->activeSelf());
}

// ---------------------------------------------------------------- level timer

TEST_F(GameManagerTest, TimerCountsDownToTimeIsOutAndGameOver) {
  build(3, 1, {10, 10, 65});
  rt.runFrame(kFrame);
  // One frame takes 65 s to just below 65, and the fraction is dropped: 64 whole seconds read as
  // 1:04.
  EXPECT_EQ(timer->text(), "1:04");
  EXPECT_EQ(gm->Minutes, 1);
  EXPECT_EQ(gm->Seconds, 4);
  // Rebuilt from the displayed values, 1 * 60 + 4, and not the 65 s that the level started with.
  EXPECT_FLOAT_EQ(gm->GetInitialTime(), 64);
  EXPECT_FLOAT_EQ(left(0), 10) << "only the current level's entry counts down";

  runWhile([&] { return left(2) >= 1.5f; });
  // Just under 1.5 s still reads as one whole second, and the reason is not written yet.
  EXPECT_EQ(timer->text(), "0:01");
  EXPECT_EQ(condition->text(), kReason);

  // The last second reads 0:00 and already carries the reason.
  runWhile([&] { return left(2) >= 1; });
  EXPECT_EQ(timer->text(), "0:00");
  EXPECT_EQ(condition->text(), GameManager::kTimeIsOut);
  EXPECT_FALSE(gameOver->activeSelf());

  // Less than one second is left, so a limit of 2 s is ample and a level that fails to end does
  // not hold up the test.
  runWhile([&] { return !gameOver->activeSelf(); }, 2);
  EXPECT_TRUE(gameOver->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_EQ(rt.timeScale(), 0);
  EXPECT_EQ(condition->text(), "GAMEOVER!  TIME IS OUT");
  EXPECT_EQ(timer->text(), "0:00");

  run(1);
  // The extra second would let a timer that still ran at zero ask for another advert or log again.
  EXPECT_EQ(adTimeScales.size(), 1u) << "the timer ends the level once";
  EXPECT_EQ(engine::Log::get().count("Game Over"), 1u);
}

TEST_F(GameManagerTest, PauseFreezesTheTimerUntilResume) {
  build(1, 1, {31});
  // Stops on the first frame that reads 0:30, when the remaining time is just below 31 s.
  runWhile([&] { return timer->text() != "0:30"; });
  const float frozen = left(0);

  gm->BtnPause();
  run(2);
  EXPECT_EQ(timer->text(), "0:30");
  // Compared exactly: not even a fraction of a frame may be taken off during the pause.
  EXPECT_EQ(left(0), frozen);

  gm->BtnResume();
  run(1);
  // One second after the resume a little under 30 s is left, which reads as 0:29.
  EXPECT_EQ(timer->text(), "0:29");
}

// Story mode is 1; the parameter runs through the other play modes.
class TimerOutsideStoryMode : public GameManagerTest, public testing::WithParamInterface<int> {};

TEST_P(TimerOutsideStoryMode, NeverRunsNorTouchesTheReason) {
  // Same level and times as in the countdown test, so the mode alone accounts for the different
  // outcome.
  build(3, GetParam(), {10, 10, 65});
  run(2);
  EXPECT_EQ(left(2), 65);
  EXPECT_EQ(timer->text(), "");
  EXPECT_EQ(condition->text(), kReason);
  EXPECT_FALSE(gameOver->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Modes, TimerOutsideStoryMode, testing::Values(0, 2, 3, 4));

// A level whose timer has nothing to count, with what the manager does about it. A null `logLine`
// means that no log line is checked.
struct UntimedCase {
  const char* name;
  int level;
  std::vector<float> leftTime;
  bool reasonWrittenEveryFrame;
  const char* logLine;
};
// googletest finds this function by its name and uses it to print the parameter in messages,
// instead of the bytes of the struct.
void PrintTo(const UntimedCase& c, std::ostream* os) {
  *os << c.name;
}

class UntimedLevel : public GameManagerTest, public testing::WithParamInterface<UntimedCase> {};

TEST_P(UntimedLevel, NeverEndsTheLevel) {
  const UntimedCase& c = GetParam();
  build(c.level, 1, c.leftTime);
  run(1);
  // Overwriting the text between two runs separates a reason written once from one written on
  // every frame: only the latter comes back.
  condition->setText("changed by the scene");
  run(1);
  EXPECT_EQ(condition->text(),
            c.reasonWrittenEveryFrame ? GameManager::kTimeIsOut : "changed by the scene");
  EXPECT_FALSE(gameOver->activeSelf());
  EXPECT_EQ(rt.timeScale(), 1);
  if (c.logLine) {
    EXPECT_EQ(engine::Log::get().count(c.logLine), 1u) << "logged once, not per frame";
    // Without an entry the remaining minutes read as 0 instead of reaching outside the list.
    EXPECT_EQ(gm->GetLeftMinutes(), 0);
  }
}

// An entry at zero or below rewrites the reason on every frame but does not end the level. Level 4
// with two entries and level 0 have no entry at all: the reason is left alone and the gap is
// logged. The last argument turns the case name into a test name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, UntimedLevel,
    testing::Values(
        UntimedCase{"EntryZero", 1, {0}, true, nullptr},
        UntimedCase{"EntryNegative", 2, {50, -3}, true, nullptr},
        UntimedCase{"NoEntry", 4, {65, 65}, false, "'m_leftTime' has no entry for level 4"},
        UntimedCase{"LevelZero", 0, {65}, false, "'m_leftTime' has no entry for level 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- completion and game over

TEST_F(GameManagerTest, CompletionStopsTheTimerOnlyOnceThePanelAppears) {
  build(2, 1, {10, 40});
  rt.runFrame(kFrame);
  gm->LevelComplete();

  run(0.5f);
  // 40 s less the first frame and the half second comes to just under 39.5 s.
  EXPECT_LT(left(1), 39.5f) << "the timer still runs during the wait";
  EXPECT_FALSE(levelComplete->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(adTimeScales.empty());

  run(0.55f);
  EXPECT_TRUE(levelComplete->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(gm->isLC);
  EXPECT_EQ(adTimeScales.size(), 1u);
  // The time scale stays at 1 here, so it is the completion itself that holds the timer, not
  // stopped time.
  const float frozen = left(1);
  run(2);
  EXPECT_EQ(left(1), frozen);
  EXPECT_EQ(rt.timeScale(), 1);

  // Every call repeats the panel switch and the advert request.
  gm->LevelComplete();
  run(1.1f);
  EXPECT_EQ(adTimeScales.size(), 2u);
}

// `nextVisible` tells whether the button to the next level is offered after completing `level` in
// `mode`.
struct NextCase {
  int level;
  int mode;
  bool nextVisible;
};
void PrintTo(const NextCase& c, std::ostream* os) {
  *os << "level " << c.level << " mode " << c.mode;
}

class NextAfterCompletion : public GameManagerTest, public testing::WithParamInterface<NextCase> {};

TEST_P(NextAfterCompletion, HiddenAtOnceWhereNoLevelFollows) {
  // Twelve generous entries give the tested levels up to 11 a running time, so that neither a
  // missing entry nor a timeout interferes.
  build(GetParam().level, GetParam().mode, std::vector<float>(12, 100));
  rt.runFrame(kFrame);
  gm->LevelComplete();
  EXPECT_EQ(next->activeSelf(), GetParam().nextVisible) << "decided before the wait ends";
  run(1.1f);
  EXPECT_TRUE(levelComplete->activeSelf());
  EXPECT_EQ(next->activeSelf(), GetParam().nextVisible);
}

// The button goes after level 10 in mode 1 and after levels 5 and 10 in mode 4. Level 5 in mode 1
// keeps it, so the mode matters, and so does level 11 in mode 1, so the level is matched exactly
// and not treated as an upper limit.
INSTANTIATE_TEST_SUITE_P(Cases, NextAfterCompletion,
                         testing::Values(NextCase{10, 1, false}, NextCase{9, 1, true},
                                         NextCase{5, 4, false}, NextCase{5, 1, true},
                                         NextCase{10, 4, false}, NextCase{4, 4, true},
                                         NextCase{11, 1, true}));

TEST_F(GameManagerTest, GameOverAsksForTheAdvertFirstAndRepeatsOnEveryCall) {
  // Mode 2 runs no timer, so the calls below are the only cause of a game over.
  build(1, 2, {});
  rt.runFrame(kFrame);
  gm->GameOver();
  EXPECT_EQ(rt.timeScale(), 0);
  EXPECT_TRUE(gameOver->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  ASSERT_EQ(adTimeScales.size(), 1u);
  EXPECT_EQ(adTimeScales[0], 1) << "requested before play stops";
  EXPECT_FALSE(adWithGameOverShown[0]) << "requested before the panel shows";

  gm->GameOver();
  EXPECT_EQ(adTimeScales.size(), 2u);
  EXPECT_EQ(engine::Log::get().count("Game Over"), 2u);
}

// `hits` and `healthAfter` run in parallel: the second holds the health expected after the hit at
// the same place.
struct DamageCase {
  const char* name;
  std::vector<float> hits;
  std::vector<float> healthAfter;
  std::size_t gameOverAtHit;  // 1-based
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class CarDamage : public GameManagerTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(CarDamage, EndsTheLevelOnlyAtZeroOrBelow) {
  const DamageCase& c = GetParam();
  build(1, 1, {100});
  // The first frame sets the health to full, so a hit dealt before it would be lost.
  rt.runFrame(kFrame);
  for (std::size_t i = 0; i < c.hits.size(); ++i) {
    gm->DamagingCar(c.hits[i]);
    EXPECT_NEAR(gm->currentHealth, c.healthAfter[i], 1e-5f) << "hit " << i + 1;
    // Once shown, the panel is expected to stay for the remaining hits as well.
    EXPECT_EQ(gameOver->activeSelf(), i + 1 >= c.gameOverAtHit) << "hit " << i + 1;
  }
}

// Three hits of 0.4 take the health from 1 to 0.6, 0.2 and -0.2: it is not cut off at zero. A
// single hit of 1 lands on exactly 0, which already ends the level.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarDamage,
    testing::Values(DamageCase{"ThreeSmallHits", {0.4f, 0.4f, 0.4f}, {0.6f, 0.2f, -0.2f}, 3},
                    DamageCase{"OneFullHit", {1}, {0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pause and settings

struct PanelCase {
  // `presses` are applied in order, and the other fields describe the state after the last one.
  const char* name;
  std::vector<Press> presses;
  float timeScale;
  bool pauseShown;
  bool hudShown;
  bool settingShown;
  std::size_t adverts;
};
void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class PauseAndSettings : public GameManagerTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(PauseAndSettings, SetTimeScaleAndPanels) {
  const PanelCase& c = GetParam();
  build(1, 1, {100});
  rt.runFrame(kFrame);
  for (const Press& pressButton : c.presses) pressButton(*gm);
  // No frame has run since the presses, so time scale, panels and adverts have to change inside
  // the button calls.
  EXPECT_FLOAT_EQ(rt.timeScale(), c.timeScale);
  EXPECT_EQ(pause->activeSelf(), c.pauseShown);
  EXPECT_EQ(hud->activeSelf(), c.hudShown);
  EXPECT_EQ(setting->activeSelf(), c.settingShown);
  EXPECT_EQ(adTimeScales.size(), c.adverts);
}

// Resuming asks for no second advert: the one counted there comes from the pause. The settings
// slow play to a tenth instead of stopping it, and leave the HUD visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseAndSettings,
    testing::Values(
        PanelCase{"Pause", {[](GameManager& g) { g.BtnPause(); }}, 0, true, false, false, 1},
        PanelCase{"PauseThenResume",
                  {[](GameManager& g) { g.BtnPause(); }, [](GameManager& g) { g.BtnResume(); }},
                  1,
                  false,
                  true,
                  false,
                  1},
        PanelCase{
            "Settings", {[](GameManager& g) { g.SettingBtn(); }}, 0.1f, false, true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ControlCase {
  const char* name;
  Press press;
  int mode;
};
void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlMode : public GameManagerTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlMode, ClosesTheSettingsAndRestoresFullSpeed) {
  build(1, 1, {100});
  rt.runFrame(kFrame);
  // Opening the settings first shows the panel and slows time to 0.1, so the press has both to
  // undo.
  gm->SettingBtn();
  GetParam().press(*gm);
  EXPECT_EQ(platform::CarController::mobileControlMode, GetParam().mode);
  EXPECT_FALSE(setting->activeSelf());
  EXPECT_EQ(rt.timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlMode,
    testing::Values(ControlCase{"Steering", [](GameManager& g) { g.Steering(); }, 2},
                    ControlCase{"Arrows", [](GameManager& g) { g.Arrows(); }, 0},
                    ControlCase{"Accelrometer", [](GameManager& g) { g.Accelrometer(); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- leaving the scene

struct LeaveCase {
  // `coversWithWaitPanel` tells whether the press brings the wait panel back, fully opaque, while
  // the scene changes.
  const char* name;
  Press press;
  const char* scene;
  std::size_t adverts;
  bool coversWithWaitPanel;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.name;
}

class LeaveScene : public GameManagerTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveScene, LoadsItsSceneAtTheEndOfTheFrame) {
  const LeaveCase& c = GetParam();
  build(1, 1, {100});
  // Longer than the 2 s fade at level start, so the wait image is at alpha 0. An alpha of 1 after
  // the press can then come from nothing but the press.
  run(2.1f);
  wait->setActive(false);
  levelComplete->setActive(true);
  // Leaving has to work from stopped play too, as it is after a pause or a game over.
  rt.setTimeScale(0);

  c.press(*gm);
  EXPECT_EQ(adTimeScales.size(), c.adverts);
  EXPECT_EQ(wait->activeSelf(), c.coversWithWaitPanel);
  EXPECT_FLOAT_EQ(waitImage->alpha(), c.coversWithWaitPanel ? 1 : 0);
  rt.runFrame(kFrame);
  EXPECT_EQ(rt.activeScene().name(), c.scene);
  // The manager goes away with its scene and the published handle empties. `gm` must not be used
  // after this frame.
  EXPECT_EQ(GameManager::instance.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveScene,
    testing::Values(
        LeaveCase{"Next", [](GameManager& g) { g.NextBtn(); }, "Loading", 0, true},
        LeaveCase{"Replay", [](GameManager& g) { g.BtnReplay(); }, "GamePlayRobots", 1, false},
        LeaveCase{"MainMenu", [](GameManager& g) { g.BtnMainMenu(); }, "MainMenu", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Saved progress before and after pressing Next. `levelObjects` is the number of levels that the
// scene's level manager lists.
struct ProgressCase {
  const char* name;
  int level;
  int unlock;
  int levelObjects;  // -1: no level content switch in the scene
  int levelAfter;
  int unlockAfter;
};
void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << c.name;
}

class NextProgress : public GameManagerTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(NextProgress, RaisesLevelAndUnlockUpToTheLevelCountAndSavesThem) {
  const ProgressCase& c = GetParam();
  build(c.level, 1, std::vector<float>(12, 100));
  Preferences::Instance().setUnlockLevel(c.unlock);
  // Zero would still create a level manager, with an empty list; a negative count leaves the
  // component out altogether.
  if (c.levelObjects >= 0) {
    auto& levels = rt.createObject("Levels").addComponent<LevelManager>();
    for (int i = 0; i < c.levelObjects; ++i)
      levels.Levels.push_back(&rt.createObject("Level" + std::to_string(i + 1)));
  }
  rt.runFrame(kFrame);
  levelComplete->setActive(true);

  gm->NextBtn();
  EXPECT_EQ(Preferences::Instance().getLevel(), c.levelAfter);
  EXPECT_EQ(Preferences::Instance().getUnlockLevel(), c.unlockAfter);
  // Reading the settings by key shows that the values reached the store and not just the
  // preferences object.
  EXPECT_EQ(rt.settings().getInt("_Level"), c.levelAfter);
  EXPECT_EQ(rt.settings().getInt("_LevelUnlock"), c.unlockAfter);
  EXPECT_EQ(rt.timeScale(), 1);
  // The panel closes within the press, while the old scene is still active.
  EXPECT_FALSE(levelComplete->activeSelf());
  rt.runFrame(kFrame);
  EXPECT_EQ(rt.activeScene().name(), "Loading");
}

// The unlock grows by one and is not set to the level reached: level 4 with unlock 1 gives 5 and
// 2. With eleven levels it stops at 11, while the level itself still goes on to 12. Without a
// level manager there is no count to compare with, so the unlock stays at 0 and the level alone
// rises.
INSTANTIATE_TEST_SUITE_P(Cases, NextProgress,
                         testing::Values(ProgressCase{"ElevenLevels", 4, 1, 11, 5, 2},
                                         ProgressCase{"AtTheCap", 11, 11, 11, 12, 11},
                                         ProgressCase{"BelowTheCap", 10, 10, 11, 11, 11},
                                         ProgressCase{"NoLevelSwitch", 3, 0, -1, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- delayed calls and scene events

class DelayedCallAtOnce : public GameManagerTest, public testing::WithParamInterface<float> {};

TEST_P(DelayedCallAtOnce, RunsInsideTheCall) {
  build(1, 1, {100});
  rt.runFrame(kFrame);
  int calls = 0;
  gm->DelayedCall([&] { ++calls; }, GetParam());
  EXPECT_EQ(calls, 1);
  // A further second shows that the call was not queued as well as run at once.
  run(1);
  EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(ZeroOrLess, DelayedCallAtOnce, testing::Values(0.0f, -1.0f));

TEST_F(GameManagerTest, DelayedCallWaitsScaledTime) {
  build(1, 1, {100});
  rt.runFrame(kFrame);
  int calls = 0;
  gm->DelayedCall([&] { ++calls; }, 0.5f);
  // 0.4 s of the 0.5 s pass before the pause. The paused second adds nothing, though in real time
  // it would have been enough, and 0.2 s after the resume cover the remaining 0.1 s.
  run(0.4f);
  gm->BtnPause();
  run(1);
  EXPECT_EQ(calls, 0);
  gm->BtnResume();
  run(0.2f);
  EXPECT_EQ(calls, 1);
}

TEST_F(GameManagerTest, SceneEventsShowTheNoticeAndPlaySounds) {
  build(1, 1, {100});
  auto& source = rt.createObject("Audio").addComponent<engine::AudioSource>();
  engine::AudioClip horn("horn", 1), siren("siren", 2);
  gm->_audiosrc = &source;
  gm->horn = &horn;
  gm->siren = &siren;
  rt.runFrame(kFrame);
  // The level start opened this panel with its briefing. It is closed first, so that seeing it
  // again is the work of the notice.
  gm->HideMsnBriefingNow();

  gm->KilledPerson();
  EXPECT_TRUE(msn->activeSelf());
  EXPECT_EQ(msgs->text(), "Oh no.. You hit a person");

  gm->HornPlay({});
  EXPECT_EQ(source.lastPlayedClip(), &horn);
  // The horn was called with an empty argument and the siren gets an object; either way the sound
  // plays.
  gm->SirenPlay(hud);
  EXPECT_EQ(source.lastPlayedClip(), &siren);
  EXPECT_EQ(source.plays(), 2u);
}

// ---------------------------------------------------------------- registration and bad content

TEST_F(GameManagerTest, ContentAndScriptsReachEveryFieldAndOperation) {
  const engine::TypeInfo* type = engine::TypeRegistry::get().find("GameManager");
  // An assertion and not an expectation, because the loops below dereference the pointer.
  ASSERT_NE(type, nullptr);
  // Content refers to these members by their names as text, so the spelling is part of the
  // contract and a renamed member would break scenes without a compile error.
  for (const char* field :
       {"instance",      "dailPause",     "dailGamePlay", "dailGameOver", "dialLevelComplete",
        "pnWait",        "pnSetting",     "nextBtn",      "msnPanel",     "gameMsgs",
        "conditiontext", "currentHealth", "totalHealth",  "Msg",          "horn",
        "siren",         "_audiosrc",     "bsore",        "isLC",         "Minutes",
        "Seconds",       "m_text",        "m_leftTime"})
    EXPECT_NE(type->field(field), nullptr) << field;
  for (const char* op : {"LevelComplete", "GameOver",       "ShowMsnBriefing", "HideMsnBriefingNow",
                         "BtnPause",      "BtnResume",      "SettingBtn",      "Steering",
                         "Arrows",        "Accelrometer",   "NextBtn",         "BtnReplay",
                         "BtnMainMenu",   "HornPlay",       "SirenPlay",       "BtnMoreGames",
                         "BtnRateGame",   "KilledPerson",   "DamagingCar",     "AddingScore",
                         "DelayedCall",   "GetLeftMinutes", "GetLeftSeconds",  "GetInitialTime"})
    EXPECT_NE(type->operation(op), nullptr) << op;

  // A scene event calls with content values: the delayed call takes an action.
  build(1, 1, {100});
  rt.runFrame(kFrame);
  int calls = 0;
  engine::Value result;
  // The action comes first and the delay second. A delay of 0 runs the action inside the call, so
  // the count can be checked without another frame.
  const engine::Value args[] = {engine::Value::action([&] { ++calls; }), engine::Value(0.0f)};
  EXPECT_TRUE(
      type->operation("DelayedCall")->call(static_cast<engine::Component*>(gm), args, result).ok());
  EXPECT_EQ(calls, 1);
}

TEST_F(GameManagerTest, SceneWithoutReferencesLogsAndKeepsRunning) {
  // `build` is not used here, so every panel, text and sound reference of the manager is null, and
  // level 0 has no briefing.
  Preferences::Instance().setLevel(0);
  choosePlayMode(1);
  gm = &rt.createObject("GameManager").addComponent<GameManager>();
  rt.runFrame(kFrame);
  gm->BtnPause();
  gm->BtnResume();
  gm->SettingBtn();
  gm->Arrows();
  gm->KilledPerson();
  gm->LevelComplete();
  gm->GameOver();
  gm->HornPlay({});
  run(1.5f);
  // Earlier calls have met missing references and stopped play; leaving the scene must still work.
  gm->BtnMainMenu();
  rt.runFrame(kFrame);

  const engine::Log& log = engine::Log::get();
  EXPECT_TRUE(log.contains("'Msg' has no briefing for level 0"));
  EXPECT_TRUE(log.contains("'dailGamePlay' is not set"));
  EXPECT_TRUE(log.contains("'pnWait' is not set"));
  EXPECT_TRUE(log.contains("'_audiosrc' is not set"));
  // The level start, pause, resume and game over all deal with the HUD, yet its missing reference
  // may appear in the log just once.
  EXPECT_EQ(log.count("'dailGamePlay' is not set"), 1u) << "each missing reference logs once";
  EXPECT_EQ(rt.activeScene().name(), "MainMenu");
}

}  // namespace
}  // namespace game
