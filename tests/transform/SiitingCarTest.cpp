// The transformation controller in a scene built in code: each form's full cycle with the buttons
// during its waits and once settled, the robot button pressed too early, overlapping and doubled
// returns, the play-mode start-up arrangements, the two countdown clocks and pause.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "tests/transform/TransformScene.h"

namespace game {
namespace {

using engine::Vec3;
using testing_support::kReason;

// Drives the transformation controller through the scene's buttons and game time, and compares
// what is visible at each stage. The shown buttons, the active objects and the set form flags are
// each read as one string of names separated by spaces, so the expected strings must match in
// content and in order. Three tables feed parameterised tests: a full cycle for each vehicle form,
// the start-up of each play mode, and the two countdown clocks. The single tests that follow cover
// presses that overlap, come too early or meet missing references.
constexpr const char* kRobotForm = "CarTrans bustrans helitrans SpiderTrans sprint ice crouch";
constexpr const char* kRobotObjects = "Robot TpsCam WalkCanvas Drone";

void expectAt(engine::GameObject* o, Vec3 at, const char* what) {
  EXPECT_LT(engine::distance(o->transform().position(), at), 1e-4f) << what;
}

// The scene is not built in a `SetUp`, because a test must pick its play mode, and often change
// fields, before the first frame runs.
class SiitingCarTest : public testing_support::TransformScene {
 protected:
  /// The scene in `mode`, past its start-up and the game manager's opening fade.
  void buildAndSettle(int mode, int level = 1) {
    build(mode, level);
    run(2.1f);
    // A failed `ASSERT` in a helper returns from that helper only; the calling test goes on.
    ASSERT_EQ(SiitingCar::instance.get(), sc);
  }
  void click(const engine::Handle<engine::GameObject>& b) {
    ASSERT_TRUE(b->getComponent<engine::Button>()->click()) << b->name() << " did not click";
  }
};

/// One vehicle form, from the robot form to the vehicle and back.
struct FormCase {
  const char* name;
  // The table exists before any scene does, so it names the controller's fields by member pointer,
  // and a test applies them to its own controller with `sc->*`.
  engine::Handle<engine::GameObject> SiitingCar::*button;
  engine::Handle<engine::GameObject> SiitingCar::*vehicle;
  engine::Handle<engine::GameObject> SiitingCar::*reverseEffect;
  const char* flag;
  // Seconds of game time from the press until the vehicle appears. The reverse has no such field
  // because it takes the same time for all forms.
  float wait;
  bool coversScreen;
  // Whether the manager's wait image hides the screen during the wait and the reverse; only the
  // bus does this.
  const char* buttonsDuringWait;
  const char* objectsDuringWait;
  const char* buttonsSettled;
  const char* objectsSettled;
  const char* buttonsDuringReverse;
  const char* objectsDuringReverse;
  const char* buttonsBack;
  const char* objectsBack;
  /// Where the reverse effect and the robot come back, relative to the vehicle.
  Vec3 effectOffset, robotOffset;
};

// The rows differ in ways that look like slips but are checked as they stand. The bus leaves every
// button up and adds the robot button during its wait, the spider shows the robot button early
// too, and after the helicopter its camera stays on while the drone is gone. Rows without offsets
// keep the default `Vec3`, so effect and robot return at the vehicle itself.
const FormCase kForms[] = {
    {.name = "car",
     .button = &SiitingCar::CarTrans,
     .vehicle = &SiitingCar::drvcar,
     .reverseEffect = &SiitingCar::ReverseRobotCarTransform,
     .flag = "car",
     .wait = 1.5f,
     .coversScreen = false,
     .buttonsDuringWait = "bustrans sprint ice crouch",
     .objectsDuringWait = "TpsCam RobotCarTransform Drone",
     .buttonsSettled = "robotbutton sprint ice crouch",
     .objectsSettled = "Car DrvCam DrvCanvas Drone",
     .buttonsDuringReverse = "bustrans sprint ice crouch",
     .objectsDuringReverse = "TpsCam ReverseRobotCarTransform Drone",
     .buttonsBack = kRobotForm,
     .objectsBack = kRobotObjects},
    {.name = "bus",
     .button = &SiitingCar::bustrans,
     .vehicle = &SiitingCar::drvbus,
     .reverseEffect = &SiitingCar::ReverseRobotBusTransform,
     .flag = "bus",
     .wait = 3.2f,
     .coversScreen = true,
     .buttonsDuringWait = "CarTrans bustrans helitrans SpiderTrans robotbutton sprint ice crouch",
     .objectsDuringWait = "TpsCam WalkCanvas RobotBusTransform Drone",
     .buttonsSettled = "robotbutton sprint ice crouch",
     .objectsSettled = "Bus DrvCam DrvCanvas Drone",
     .buttonsDuringReverse = kRobotForm,
     .objectsDuringReverse = "TpsCam WalkCanvas DrvCanvas ReverseRobotBusTransform Drone",
     .buttonsBack = kRobotForm,
     .objectsBack = kRobotObjects},
    {.name = "helicopter",
     .button = &SiitingCar::helitrans,
     .vehicle = &SiitingCar::helicopter,
     .reverseEffect = &SiitingCar::ReverseHeliTransform,
     .flag = "heli",
     .wait = 1.5f,
     .coversScreen = false,
     .buttonsDuringWait = "bustrans sprint ice crouch",
     .objectsDuringWait = "RobotHeliTransform Drone",
     .buttonsSettled = "robotbutton sprint ice crouch",
     .objectsSettled = "Helicopter HeliCam Touchpad Drone",
     .buttonsDuringReverse = "bustrans sprint ice crouch",
     .objectsDuringReverse = "TpsCam HeliCam Touchpad ReverseHeliTransform Drone",
     .buttonsBack = kRobotForm,
     .objectsBack = "Robot TpsCam HeliCam WalkCanvas"},
    {.name = "spider",
     .button = &SiitingCar::SpiderTrans,
     .vehicle = &SiitingCar::spider,
     .reverseEffect = &SiitingCar::ReverseRobotSpiderTransform,
     .flag = "spider",
     .wait = 2.5f,
     .coversScreen = false,
     .buttonsDuringWait = "bustrans robotbutton sprint",
     .objectsDuringWait = "WalkCanvas RobotSpiderTransform Drone",
     .buttonsSettled = "robotbutton spiderRun",
     .objectsSettled = "Spider TpsCam WalkCanvas",
     .buttonsDuringReverse = "bustrans spiderRun",
     .objectsDuringReverse = "TpsCam WalkCanvas ReverseRobotSpiderTransform",
     .buttonsBack = "CarTrans bustrans helitrans SpiderTrans sprint ice crouch spiderRun",
     .objectsBack = "Robot TpsCam WalkCanvas",
     .effectOffset = {2, 0, 0},
     .robotOffset = {0, 1.5f, 0}},
};

// The test library finds this overload by the argument's namespace, so it has to stay beside
// `FormCase`. Without it a failing case would be printed as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture already derives from the library's `Test`, so the parameter comes from
// `WithParamInterface`; `TestWithParam` would add a second `Test` base.
class FormCycle : public SiitingCarTest, public testing::WithParamInterface<FormCase> {};

// Follows one form through press, wait, vehicle, drive, reverse and robot. Each change is
// bracketed by a check 0.1 s before it is due and another 0.05 s after, so a wait that is too
// short or too long fails.
TEST_P(FormCycle, RunsToTheVehicleAndBackWithTheButtonsOfEachStage) {
  const FormCase& f = GetParam();
  buildAndSettle(static_cast<int>(PlayMode::Stunts));
  // Where the robot stands in the built scene, and so where the vehicle must appear.
  const Vec3 start{10, 0, 5};
  ASSERT_EQ(shownButtons(), kRobotForm);

  click(sc->*f.button);
  EXPECT_EQ(flags(), f.flag);
  EXPECT_EQ(shownButtons(), f.buttonsDuringWait) << "at the press";
  // For the car this stops at 1.4 s of its 1.5 s wait, and the next run goes on to 1.55 s.
  run(f.wait - 0.1f);
  EXPECT_EQ(shownButtons(), f.buttonsDuringWait) << "late in the wait";
  EXPECT_EQ(activeObjects(), f.objectsDuringWait);
  EXPECT_FLOAT_EQ(gmWaitImage->alpha(), f.coversScreen ? 1.0f : 0.0f);

  run(0.15f);
  EXPECT_EQ(shownButtons(), f.buttonsSettled);
  EXPECT_EQ(activeObjects(), f.objectsSettled);
  EXPECT_EQ(flags(), f.flag);
  engine::GameObject* vehicle = (sc->*f.vehicle).get();
  expectAt(vehicle, start, "vehicle placed at the robot");
  // Long enough for the fade that uncovers the screen after the bus; for the other forms the image
  // was clear already.
  run(2.1f);
  EXPECT_FLOAT_EQ(gmWaitImage->alpha(), 0.0f) << "screen uncovered";

  const Vec3 drivenTo{30, 0, -7};
  // The vehicle is moved away from the start, so that a return to the remembered starting place
  // would be noticed.
  vehicle->transform().setPosition(drivenTo);
  click(sc->robotbutton);
  EXPECT_EQ(shownButtons(), f.buttonsDuringReverse);
  // The reverse lasts 1.5 s whatever the form's own wait: still running at 1.4 s and finished at
  // 1.55 s, even for the bus with its 3.2 s.
  run(1.4f);
  EXPECT_EQ(shownButtons(), f.buttonsDuringReverse) << "late in the reverse";
  EXPECT_EQ(activeObjects(), f.objectsDuringReverse);
  EXPECT_EQ(flags(), f.flag) << "the flag stays set through the reverse";
  EXPECT_FLOAT_EQ(gmWaitImage->alpha(), f.coversScreen ? 1.0f : 0.0f);

  run(0.15f);
  EXPECT_EQ(shownButtons(), f.buttonsBack);
  EXPECT_EQ(activeObjects(), f.objectsBack);
  EXPECT_EQ(flags(), "");
  engine::GameObject* effect = (sc->*f.reverseEffect).get();
  expectAt(effect, drivenTo + f.effectOffset, "reverse effect");
  expectAt(robot, drivenTo + f.robotOffset, "robot back");
}

INSTANTIATE_TEST_SUITE_P(Forms, FormCycle, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<FormCase>& i) {
                           // Used as part of the test's name, so each flag must be unique and made
                           // of letters, digits or underscores.
                           return std::string(i.param.flag);
                         });

// The return works on vehicles that are active, and during these waits the new vehicle is not yet
// shown. The press therefore changes the camera and nothing else, and the running transformation
// must finish as if it had not happened.
TEST_F(SiitingCarTest, RobotButtonDuringTheBusOrSpiderWaitOnlyDropsTheCamera) {
  const struct {
    engine::Handle<engine::GameObject> SiitingCar::*button;
    float wait;
    const char* settledVehicle;
  } cases[] = {{&SiitingCar::bustrans, 3.2f, "Bus"}, {&SiitingCar::SpiderTrans, 2.5f, "Spider"}};
  buildAndSettle(static_cast<int>(PlayMode::Stunts));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settledVehicle);
    click(sc->*c.button);
    run(0.5f);
    ASSERT_EQ(sc->robotbutton->activeSelf(), true) << "the robot button is already shown";
    const std::string buttons = shownButtons();
    const std::string flag = flags();
    // Counting the running sequences catches a reverse that was started but has not yet had a
    // visible effect.
    const std::size_t sequences = rt.runningSequences();
    click(sc->robotbutton);
    EXPECT_FALSE(sc->tpscam->activeSelf());
    EXPECT_EQ(shownButtons(), buttons);
    EXPECT_EQ(flags(), flag);
    EXPECT_EQ(rt.runningSequences(), sequences) << "no reverse starts";
    // With the 0.5 s already spent, this ends 0.1 s after the vehicle is due.
    run(c.wait - 0.5f + 0.1f);
    EXPECT_TRUE(rt.find(std::string("/") + c.settledVehicle)->activeSelf())
        << "the transformation completes on time";
    // Back to the robot for the next case.
    click(sc->robotbutton);
    // Both cases share one scene, so the first has to be back in robot form before the second
    // begins.
    run(1.6f);
    ASSERT_EQ(flags(), "");
  }
}

TEST_F(SiitingCarTest, BusPressedDuringTheCarWaitRunsBothToTheirOwnEnds) {
  buildAndSettle(static_cast<int>(PlayMode::Stunts));
  click(sc->CarTrans);
  run(0.5f);
  // The bus button stays up during the car's wait, which makes this overlap possible for a player.
  click(sc->bustrans);
  // The later press takes over the flag at once, although the car's wait goes on and still brings
  // out the car.
  EXPECT_EQ(flags(), "bus");
  // This is 1.4 s after the car press, just short of its 1.5 s.
  run(0.9f);
  EXPECT_FALSE(sc->drvcar->activeSelf());
  run(0.2f);  // 1.6 s after the car press
  EXPECT_TRUE(sc->drvcar->activeSelf()) << "car completes 1.5 s after its press";
  EXPECT_TRUE(sc->drvcam->activeSelf());
  EXPECT_FALSE(sc->drvbus->activeSelf());
  // 1.1 s have passed since the bus press, so the run ends at 3.1 s, 0.1 s before the bus is due.
  run(3.2f - 1.1f - 0.1f);
  EXPECT_FALSE(sc->drvbus->activeSelf());
  run(0.2f);  // 3.3 s after the bus press
  EXPECT_TRUE(sc->drvbus->activeSelf()) << "bus completes 3.2 s after its press";
  EXPECT_EQ(flags(), "bus");
}

TEST_F(SiitingCarTest, TwoActiveVehiclesRunTheReturnOncePerVehicle) {
  buildAndSettle(static_cast<int>(PlayMode::Stunts));
  click(sc->CarTrans);
  run(1.6f);
  // The bus is switched on by hand beside the car, to give the return two active vehicles.
  sc->drvbus->setActive(true);
  sc->drvbus->transform().setPosition({-5, 0, 20});
  const std::size_t sequences = rt.runningSequences();
  click(sc->robotbutton);
  // One return sequence starts for each active vehicle, and both are left to run to their end.
  EXPECT_EQ(rt.runningSequences(), sequences + 2);
  // Each return places the robot at its own vehicle, so the last one handled decides: the bus, not
  // the car.
  expectAt(robot, {-5, 0, 20}, "robot at the later element");
  run(1.6f);
  EXPECT_EQ(flags(), "");
  EXPECT_TRUE(robot->activeSelf());
}

TEST_F(SiitingCarTest, SpiderWithoutItsPointsStillComesBack) {
  buildAndSettle(static_cast<int>(PlayMode::Stunts));
  engine::GameObject& bare = rt.createObject("BareSpider");
  sc->spider = &bare;
  // Both places must name the bare object: the field is what the transformation shows, the list is
  // what the return goes through.
  sc->RobotsObjects = {sc->spider};
  click(sc->SpiderTrans);
  run(2.6f);
  const Vec3 robotWas = robot->transform().position();
  click(sc->robotbutton);
  // The missing children are the points that would place the reverse effect and the robot. Each is
  // reported, and the return carries on without moving the robot.
  EXPECT_TRUE(engine::Log::get().contains("has no child 2"));
  EXPECT_TRUE(engine::Log::get().contains("has no child 0 of child 0"));
  run(1.6f);
  EXPECT_EQ(flags(), "");
  EXPECT_TRUE(robot->activeSelf());
  expectAt(robot, robotWas, "robot stays where it stood");
}

/// A play mode's start-up arrangement, as seen after the first frame.
struct StartCase {
  const char* name;
  int mode, level;
  const char* active;
  const char* buttons;
  const char* briefing;
  // Whether start-up moves the characters' root to (-40, 2, 60).
  bool charactersMoved;
};

constexpr const char* kEveryButton = kRobotForm;

// Briefings are compared letter by letter, so their spelling and the trailing space of the
// helicopter attack must stay as the controller has them. Level 2 of the story differs from level
// 1 in turning off the driving camera and the enemy counter.
const StartCase kStarts[] = {
    {"story", 1, 1, "Robot TpsCam DrvCam WalkCanvas EnemyCounter StoryContent", kEveryButton,
     "level one briefing", false},
    {"storyLevel2", 1, 2, "Robot TpsCam WalkCanvas StoryContent", kEveryButton,
     "level two briefing", false},
    {"deathMatch", 2, 1, "Robot TpsCam WalkCanvas DeathMatchContent", kEveryButton,
     "EVIL ROBOTS LANDED IN CITY USE YOUR CAR, BUS AND HELICOPTER TRANSFORMATION TO KILL THEM",
     true},
    {"helicopterAttack", 3, 1, "DrvCam Touchpad HeliAttackContent", "sprint ice crouch",
     "EVIT ROBOTS SURROUNDED IN WHOLE CITY USE YOUR ATTACH HELICOPTER AND KILL THEM ", true},
    {"stunts", 4, 1,
     "Robot TpsCam DrvCam WalkCanvas EnemyCounter StoryContent DeathMatchContent "
     "HeliAttackContent",
     kEveryButton, "level one briefing", false},
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class StartUp : public SiitingCarTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, ArrangesTheSceneForThePlayMode) {
  const StartCase& c = GetParam();
  build(c.mode, c.level);
  // The rows that list `DrvCam` are therefore those whose start-up leaves the camera alone or
  // turns it on; its absence from the others shows that it was turned off.
  sc->drvcam->setActive(true);  // so that turning it off shows
  rt.runFrame(kFrame);
  EXPECT_EQ(activeAmong({robot, sc->tpscam.get(), sc->drvcam.get(), sc->walkcanvas.get(),
                         sc->drvcanvas.get(), sc->touchpad.get(), sc->ecounter.get(),
                         sc->Modes[0].get(), sc->Modes[1].get(), sc->Modes[2].get()}),
            c.active);
  EXPECT_EQ(shownButtons(), c.buttons);
  EXPECT_EQ(briefing->text(), c.briefing) << "runs after the game manager's start-up";
  // The distance is turned into a yes or no, so the same line also checks that the characters stay
  // away from that place in the modes that do not move them.
  EXPECT_EQ(engine::distance(characters->transform().position(), {-40, 2, 60}) < 1e-4f,
            c.charactersMoved);
  if (c.mode == static_cast<int>(PlayMode::HelicopterAttack)) {
    // These buttons are hidden in this mode, and a click on a hidden one must be refused, not
    // merely have no effect.
    for (auto b : {&SiitingCar::CarTrans, &SiitingCar::bustrans, &SiitingCar::helitrans,
                   &SiitingCar::SpiderTrans, &SiitingCar::robotbutton})
      EXPECT_FALSE((sc->*b)->getComponent<engine::Button>()->click()) << "no form can start";
    EXPECT_EQ(flags(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, StartUp, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<StartCase>& i) {
                           return std::string(i.param.name);
                         });

/// One of the two clocks: its play mode, its time field and its once-only outcome.
struct ClockCase {
  const char* name;
  int mode;
  // Each play mode counts down in its own field, named here by member pointer so that the same
  // tests serve both clocks.
  float SiitingCar::*left;
  const char* reason;
  // The same countdown ends in opposite ways: time running out completes the level in the death
  // match but loses the game in the helicopter attack.
  const char* panel;
  /// A start value of 0 or less.
  float spent;
};

const ClockCase kClocks[] = {
    {"deathMatch", 2, &SiitingCar::m_leftTime, SiitingCar::kDeathMatchDone, "/LevelComplete", 0},
    {"helicopterAttack", 3, &SiitingCar::m_leftTimetwo, SiitingCar::kTimeIsOut, "/GameOver", -3},
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class Clock : public SiitingCarTest, public testing::WithParamInterface<ClockCase> {
 protected:
  // Returns a reference, so tests use it both to read the time left and to set it.
  float& left() { return sc->*GetParam().left; }
};

TEST_P(Clock, ShowsMinutesAndTwoDigitSeconds) {
  const struct {
    float left;
    const char* text;
    int minutes, seconds;
  } cases[] = {{125, "2:05", 2, 5},  {60, "1:00", 1, 0},    {59.9f, "0:59", 0, 59},
               {9.9f, "0:09", 0, 9}, {600, "10:00", 10, 0}, {0.4f, "0:00", 0, 0}};
  // A frame step exact in binary, so the clock sees `left` itself after one frame.
  constexpr float kStep = 0.125f;
  build(GetParam().mode);
  // This first frame gets start-up out of the way before any time is set.
  rt.runFrame(kStep);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The frame takes its step off before the text is written, so the step is added beforehand:
    // 125.125 - 0.125 = 125, shown as 2:05. Parts of a second are dropped, not rounded, so 59.9
    // reads 0:59.
    left() = c.left + kStep;
    rt.runFrame(kStep);
    EXPECT_EQ(clock->text(), c.text);
    EXPECT_EQ(sc->Minutes, c.minutes);
    EXPECT_EQ(sc->Seconds, c.seconds);
  }
}

TEST_P(Clock, OutcomeFiresOnceOnTheFirstFrameShowingZero) {
  build(GetParam().mode);
  // The outcome belongs to the first frame that shows 0:00, which is when less than one second is
  // left and not when the time reaches 0. From 1.5 s, 0.4 s of play leaves 1.1 (0:01) and 0.2 s
  // more leaves 0.9 (0:00).
  left() = 1.5f;
  run(0.4f);
  EXPECT_EQ(condition->text(), kReason) << "1.1 s left";
  run(0.2f);
  EXPECT_EQ(condition->text(), GetParam().reason) << "0.9 s left";
  EXPECT_EQ(clock->text(), "0:00");
  // The reason is overwritten so that a second firing would show by putting it back.
  condition->setText("cleared");
  rt.setTimeScale(1);  // the game-over panel pauses play; run the clock on regardless
  run(0.5f);
  EXPECT_GT(left(), 0.0f) << "still showing 0:00";
  EXPECT_EQ(clock->text(), "0:00");
  run(0.6f);
  EXPECT_TRUE(rt.find(GetParam().panel)->activeSelf());
  EXPECT_LE(left(), 0.0f) << "the countdown runs on to zero";
  EXPECT_EQ(condition->text(), "cleared") << "the outcome fires once";
  // The value may lie slightly below 0, by part of the last frame's step; what matters is that it
  // no longer changes.
  const float stopped = left();
  run(0.5f);
  EXPECT_EQ(left(), stopped) << "the clock stops at zero";
}

TEST_P(Clock, AtZeroOrLessAtStartNeverRuns) {
  build(GetParam().mode);
  // Set before the first frame, so the clock never sees a positive value. The text then keeps the
  // scene's "ready", and no outcome fires although less than one second is left.
  left() = GetParam().spent;
  run(2.5f);
  EXPECT_EQ(clock->text(), "ready");
  EXPECT_EQ(condition->text(), kReason);
  EXPECT_EQ(left(), GetParam().spent);
  EXPECT_FALSE(levelComplete->activeSelf());
  EXPECT_FALSE(gameOver->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(PlayModes, Clock, testing::ValuesIn(kClocks),
                         [](const testing::TestParamInfo<ClockCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(SiitingCarTest, PauseFreezesWaitsAndClocksButNotFades) {
  buildAndSettle(static_cast<int>(PlayMode::DeathMatch));
  // Far more than the test plays, so the clock's outcome cannot interrupt it.
  sc->m_leftTime = 100;
  click(sc->bustrans);
  // The bus arrives at 3.2 s, so the uncovering fade is 0.1 s old when the pause begins.
  run(3.3f);
  ASSERT_TRUE(sc->drvbus->activeSelf());
  ASSERT_GT(gmWaitImage->alpha(), 0.9f) << "the uncovering fade has just begun";
  rt.setTimeScale(0);
  const float left = sc->m_leftTime;
  const std::string shown = clock->text();
  run(2.1f);
  EXPECT_FLOAT_EQ(gmWaitImage->alpha(), 0.0f) << "unscaled fade completes during pause";
  EXPECT_EQ(sc->m_leftTime, left);
  EXPECT_EQ(clock->text(), shown);

  // Buttons still work during the pause. The reverse begins, but its 1.5 s are game time, so 3 s
  // of paused frames bring it no nearer to its end.
  click(sc->robotbutton);
  run(3.0f);
  EXPECT_EQ(flags(), "bus") << "the reverse wait stands still";
  EXPECT_FALSE(robot->activeSelf());
  rt.setTimeScale(1);
  // The whole reverse wait is still to come once time runs again, and 1.6 s covers it.
  run(1.6f);
  EXPECT_EQ(flags(), "");
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_LT(sc->m_leftTime, left);
}

TEST_F(SiitingCarTest, MissingReferencesAreSkippedAndLoggedOnce) {
  build(static_cast<int>(PlayMode::DeathMatch), 1, /*withManager=*/false);
  sc->tpscam = nullptr;
  // A destroyed object must count as an unset one: its log line has the same form as that of the
  // cleared `tpscam`.
  rt.destroy(sc->helicopter.get());
  // Only element 0 is left, while the death match looks for element 1.
  sc->Modes.resize(1);
  // The clock drops below one second during the first transformation, so its outcome comes up with
  // no manager to take it.
  sc->m_leftTime = 1.2f;
  run(0.1f);
  // The form methods are called directly from here on. Each run of 3.5 s outlasts the longest
  // wait, the bus's 3.2 s, so one change is over before the next begins.
  sc->RobotHeli();
  run(3.5f);
  sc->Robots();
  run(3.5f);
  sc->RobotBus();
  run(3.5f);
  sc->Robots();
  run(3.5f);
  sc->CarSitting();
  sc->CarOut();
  run(1.0f);
  auto& log = engine::Log::get();
  EXPECT_EQ(log.count("'tpscam' is not set"), 1u);
  EXPECT_EQ(log.count("'helicopter' is not set"), 1u);
  EXPECT_EQ(log.count("'Modes' has no element 1"), 1u);
  EXPECT_EQ(log.count("no GameManager in the scene"), 1u);
  EXPECT_EQ(log.count("CarSitting without a street car"), 1u);
  EXPECT_EQ(log.count("CarOut without a street car"), 1u);
  // For all that was missing, the controller must still end in robot form with no flag left set.
  EXPECT_EQ(flags(), "");
  EXPECT_TRUE(robot->activeSelf());
}

}  // namespace
}  // namespace game
