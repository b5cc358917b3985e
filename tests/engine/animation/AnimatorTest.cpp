// Animation state machines: parameters, conditions, exit times, any-state transitions, tags,
// animation events (per pass, per loop, at time scale 0, with the object going away mid-advance)
// and controller checks.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/reflect/EngineTypes.h"

namespace engine {
namespace {

using Kind = AnimatorParamKind;
using Mode = AnimatorConditionMode;

// A quarter second is exact in binary floating point, so summed frames land exactly on clip ends
// and exit times: four frames make 1 s with no rounding. A step such as 0.1 would make the frame
// counts below unreliable.
constexpr float kStep = 0.25f;

/// "Op", "Op(i:3)", "Op(f:0.5)" or "Op(s:text)".
std::string describe(std::string_view op, const std::any* payload) {
  // The pointer form of any_cast gives null on a type mismatch and matches the exact type only, so
  // the branches can be tried in turn. A string argument has to arrive as std::string; a payload
  // of another type shows up as "Op(?)" and fails the comparison in the test.
  if (!payload) return std::string(op);
  if (auto* i = std::any_cast<int>(payload)) return fmt::format("{}(i:{})", op, *i);
  if (auto* f = std::any_cast<float>(payload)) return fmt::format("{}(f:{})", op, *f);
  if (auto* s = std::any_cast<std::string>(payload)) return fmt::format("{}(s:{})", op, *s);
  return fmt::format("{}(?)", op);
}

/// A robot object, a controller to fill, and a message router that records every event call
/// and runs the action registered for its operation.
class AnimatorTest : public testing::Test {
 protected:
  // robot_ is created by rt_, so rt_ must be declared before it. The log is reached through
  // Log::get() and outlives the fixture, which is why the destructor has to undo both settings
  // made here.
  AnimatorTest() : robot_(rt_.createObject("Robot")) {
    // Clones copy through the registered copiers.
    registerEngineTypes();
    Log::get().startCapture();
    Log::get().setQuiet(true);
    rt_.setMessageRouter([this](Behaviour&, std::string_view op, const std::any* payload) {
      // The call is recorded before its action runs, so it is in calls_ even when the action
      // destroys the object. Actions run synchronously inside the animator's frame, which lets a
      // test change parameters or remove the object in mid-advance.
      calls_.push_back(describe(op, payload));
      if (auto it = actions_.find(std::string(op)); it != actions_.end()) it->second();
      return true;
    });
  }
  ~AnimatorTest() override {
    Log::get().setQuiet(false);
    Log::get().stopCapture();
  }

  // Returns whatever layer has index 0 and creates "Base" only when there is none. A test that
  // adds another layer first would get that one here, so call base() before adding upper layers.
  AnimatorLayer& base() {
    if (AnimatorLayer* first = ctrl_.layer(0)) return *first;
    return ctrl_.addLayer("Base");
  }
  // The animator is given the address of ctrl_, and controller problems are logged at this point,
  // so the tests fill in states and transitions before calling it.
  Animator& attach() { return robot_.addComponent<Animator>(&ctrl_); }
  void frames(int count, float step = kStep) {
    for (int i = 0; i < count; ++i) rt_.runFrame(step);
  }

  // Declared before rt_ so that it is destroyed after it: the animators in the runtime were given
  // a pointer to this controller.
  AnimatorController ctrl_{"Robot"};
  Runtime rt_;
  GameObject& robot_;
  std::vector<std::string> calls_;
  std::map<std::string, std::function<void()>> actions_;
};

// --- parameters ---

struct ParamCase {
  const char* name;
  Kind kind;
  double defaultValue;
  std::function<void(Animator&)> set;
  std::function<double(const Animator&)> get;
  // Ints, floats and bools are all compared as double, with true as 1. The float values used, 0.5
  // and 0.25, are exact in both types, so EXPECT_EQ needs no tolerance.
  double before;
  double after;
};

class AnimatorParamTest : public AnimatorTest, public testing::WithParamInterface<ParamCase> {};

// A clone takes over the current parameter values, not the controller's defaults. The current
// state is treated differently: a clone starts again at the default state, as
// CloneStartsAtTheDefaultStateAndAnimatesOnItsOwn shows.
TEST_P(AnimatorParamTest, ReadsDefaultThenSetValueAndClonesKeepIt) {
  const ParamCase& c = GetParam();
  ctrl_.addParameter("P", c.kind, c.defaultValue);
  base().addState({.name = "Idle"});
  Animator& anim = attach();
  EXPECT_EQ(c.get(anim), c.before);
  c.set(anim);
  EXPECT_EQ(c.get(anim), c.after);
  GameObject* copy = rt_.instantiate(robot_);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->getComponent<Animator>(), nullptr);
  EXPECT_EQ(c.get(*copy->getComponent<Animator>()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AnimatorParamTest,
    testing::Values(ParamCase{"Int", Kind::Int, 2, [](Animator& a) { a.setInteger("P", -7); },
                              [](const Animator& a) { return double(a.getInteger("P")); }, 2, -7},
                    ParamCase{"Float", Kind::Float, 0.5,
                              [](Animator& a) { a.setFloat("P", 0.25f); },
                              [](const Animator& a) { return double(a.getFloat("P")); }, 0.5, 0.25},
                    ParamCase{"Bool", Kind::Bool, 1, [](Animator& a) { a.setBool("P", false); },
                              [](const Animator& a) { return double(a.getBool("P")); }, 1, 0},
                    ParamCase{"TriggerSet", Kind::Trigger, 0,
                              [](Animator& a) { a.setTrigger("P"); },
                              [](const Animator& a) { return double(a.getBool("P")); }, 0, 1},
                    ParamCase{"TriggerReset", Kind::Trigger, 0,
                              [](Animator& a) {
                                // The trigger is set first so that the reset has something to
                                // clear; the value before and after is 0 either way.
                                a.setTrigger("P");
                                a.resetTrigger("P");
                              },
                              [](const Animator& a) { return double(a.getBool("P")); }, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, UnknownOrMismatchedParameterLogsOncePerNameAndChangesNothing) {
  ctrl_.addParameter("Attack", Kind::Int).addParameter("Fire", Kind::Trigger);
  base().addState({.name = "Idle"});
  Animator& anim = attach();
  // "Atack" is misused three times, by two sets and one get, yet must give one log entry. The get
  // falls back to 0.
  anim.setInteger("Atack", 1);
  anim.setInteger("Atack", 1);
  EXPECT_EQ(anim.getInteger("Atack"), 0);
  // The name exists but is an Int, so neither the bool nor the trigger setter may touch it. Two
  // different setters on one name still count as one report.
  anim.setBool("Attack", true);
  anim.setTrigger("Attack");
  EXPECT_EQ(anim.getInteger("Attack"), 0);
  // The same rule the other way round: an integer setter must not arm a trigger, although getBool
  // is a valid way to read one.
  anim.setInteger("Fire", 1);
  EXPECT_FALSE(anim.getBool("Fire"));
  EXPECT_EQ(Log::get().count("'Atack'"), 1u);
  EXPECT_EQ(Log::get().count("'Attack'"), 1u);
  EXPECT_EQ(Log::get().count("'Fire'"), 1u);
}

// --- conditions ---

struct ConditionCase {
  const char* name;
  Kind kind;
  Mode mode;
  float threshold;
  std::function<void(Animator&)> set;
  bool taken;
};

class AnimatorConditionTest : public AnimatorTest,
                              public testing::WithParamInterface<ConditionCase> {};

// "From" is added first and is therefore the starting state. The transition has no exit time, so
// the condition alone decides whether the single frame ends in "To".
TEST_P(AnimatorConditionTest, TransitionFollowsCondition) {
  const ConditionCase& c = GetParam();
  ctrl_.addParameter("P", c.kind);
  base().addState({.name = "From", .loop = true});
  base().addState({.name = "To", .loop = true});
  base().addTransition({.from = "From", .to = "To", .conditions = {{"P", c.mode, c.threshold}}});
  Animator& anim = attach();
  c.set(anim);
  frames(1);
  EXPECT_EQ(anim.currentStateName(), c.taken ? "To" : "From");
}

// These helpers return closures that capture v by value, because the closure is stored in the case
// table and runs long after the helper's argument is gone.
auto setInt(int v) {
  return [v](Animator& a) { a.setInteger("P", v); };
}
auto setFloat(float v) {
  return [v](Animator& a) { a.setFloat("P", v); };
}
auto setBool(bool v) {
  return [v](Animator& a) { a.setBool("P", v); };
}

// Greater and Less are strict: with threshold 2, the value 3 is greater but 2 is not. The float
// cases use 0.5 on both sides, which is exact, so they test real equality and not a rounded
// neighbour.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    testing::Values(
        ConditionCase{"BoolIfTrue", Kind::Bool, Mode::If, 0, setBool(true), true},
        ConditionCase{"BoolIfFalse", Kind::Bool, Mode::If, 0, setBool(false), false},
        ConditionCase{"BoolIfNotFalse", Kind::Bool, Mode::IfNot, 0, setBool(false), true},
        ConditionCase{"BoolIfNotTrue", Kind::Bool, Mode::IfNot, 0, setBool(true), false},
        ConditionCase{"TriggerSet", Kind::Trigger, Mode::If, 0,
                      [](Animator& a) { a.setTrigger("P"); }, true},
        ConditionCase{"TriggerUnset", Kind::Trigger, Mode::If, 0, [](Animator&) {}, false},
        ConditionCase{"IntGreaterAbove", Kind::Int, Mode::Greater, 2, setInt(3), true},
        ConditionCase{"IntGreaterEqual", Kind::Int, Mode::Greater, 2, setInt(2), false},
        ConditionCase{"IntLessBelow", Kind::Int, Mode::Less, 2, setInt(1), true},
        ConditionCase{"IntLessEqual", Kind::Int, Mode::Less, 2, setInt(2), false},
        ConditionCase{"IntEqualsSame", Kind::Int, Mode::Equals, 2, setInt(2), true},
        ConditionCase{"IntEqualsOther", Kind::Int, Mode::Equals, 2, setInt(3), false},
        ConditionCase{"IntNotEqualOther", Kind::Int, Mode::NotEqual, 2, setInt(3), true},
        ConditionCase{"IntNotEqualSame", Kind::Int, Mode::NotEqual, 2, setInt(2), false},
        ConditionCase{"FloatGreaterAbove", Kind::Float, Mode::Greater, 0.5f, setFloat(0.75f), true},
        ConditionCase{"FloatGreaterEqual", Kind::Float, Mode::Greater, 0.5f, setFloat(0.5f), false},
        ConditionCase{"FloatLessBelow", Kind::Float, Mode::Less, 0.5f, setFloat(0.25f), true},
        ConditionCase{"FloatLessEqual", Kind::Float, Mode::Less, 0.5f, setFloat(0.5f), false},
        // A mode the kind does not allow never holds (check() reports it).
        ConditionCase{"BoolGreaterNeverHolds", Kind::Bool, Mode::Greater, 0, setBool(true), false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- exit time ---

struct ExitCase {
  const char* name;
  float exitTime;
  bool loop;
  float animatorSpeed;
  float stateSpeed;
  // The 1-based frame, at kStep per frame, on which the state must change; the frame before it
  // must still show "A".
  int switchFrame;
};

class AnimatorExitTimeTest : public AnimatorTest, public testing::WithParamInterface<ExitCase> {};

// Checking the frame before and the frame itself pins the switch to exactly one frame. The new
// state starts at 0 even if "A" ran past its exit time: with 0.9 the switch comes at 1.0, and the
// extra 0.1 is not carried over into "B".
TEST_P(AnimatorExitTimeTest, LeavesOnTheFrameTheExitTimeIsReached) {
  const ExitCase& c = GetParam();
  base().addState({.name = "A", .length = 1, .speed = c.stateSpeed, .loop = c.loop});
  base().addState({.name = "B", .loop = true});
  base().addTransition({.from = "A", .to = "B", .hasExitTime = true, .exitTime = c.exitTime});
  Animator& anim = attach();
  anim.setSpeed(c.animatorSpeed);
  frames(c.switchFrame - 1);
  EXPECT_EQ(anim.currentStateName(), "A");
  frames(1);
  EXPECT_EQ(anim.currentStateName(), "B");
  EXPECT_EQ(anim.normalizedTime(), 0);
}

INSTANTIATE_TEST_SUITE_P(Timing, AnimatorExitTimeTest,
                         testing::Values(ExitCase{"NinetyPercent", 0.9f, false, 1, 1, 4},
                                         ExitCase{"OneClipIsInclusive", 1, false, 1, 1, 4},
                                         ExitCase{"TwoLoops", 2, true, 1, 1, 8},
                                         ExitCase{"AnimatorSpeedTwo", 1, false, 2, 1, 2},
                                         ExitCase{"StateSpeedHalf", 1, false, 1, 0.5f, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ExitTimeAlsoWaitsForConditions) {
  ctrl_.addParameter("Go", Kind::Bool);
  base().addState({.name = "A", .length = 1});
  base().addState({.name = "B"});
  base().addTransition({.from = "A",
                        .to = "B",
                        .conditions = {{"Go", Mode::If}},
                        .hasExitTime = true,
                        .exitTime = 0.5f});
  Animator& anim = attach();
  // Six frames make 1.5 s, well past the exit time of 0.5, which was reached on frame 2. The state
  // is held because "Go" is still false.
  frames(6);
  EXPECT_EQ(anim.currentStateName(), "A");
  EXPECT_GT(anim.normalizedTime(), 1);  // a held last frame still counts for exit times
  // The exit time is a threshold and not a single moment: having passed it long ago, the state
  // leaves on the first frame on which the condition holds too.
  anim.setBool("Go", true);
  frames(1);
  EXPECT_EQ(anim.currentStateName(), "B");
}

// --- any state and triggers ---

TEST_F(AnimatorTest, AnyStateTriggerIsTakenFirstAndConsumedOnce) {
  ctrl_.addParameter("Hit", Kind::Trigger);
  base().addState({.name = "Idle", .loop = true});
  base().addState({.name = "Walk", .loop = true});
  base().addState({.name = "Hit", .length = 0.5f, .events = {{0, "HitStart"}}});
  // Both this and the any-state transition wait for "Hit" and both could be taken from Idle. This
  // one is added first, so the test shows that any-state transitions win whatever the order of
  // adding.
  base().addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Hit", Mode::If}}});
  base().addTransition({.fromAnyState = true, .to = "Hit", .conditions = {{"Hit", Mode::If}}});
  base().addTransition({.from = "Hit", .to = "Idle", .hasExitTime = true, .exitTime = 1});
  Animator& anim = attach();

  anim.setTrigger("Hit");
  frames(1);
  EXPECT_EQ(anim.currentStateName(), "Hit");
  EXPECT_FALSE(anim.getBool("Hit"));
  // Two frames make the 0.5 s of "Hit", so its exit time of 1 is reached exactly and the state
  // returns to Idle.
  frames(2);
  EXPECT_EQ(anim.currentStateName(), "Idle");
  // Had the trigger been left set, these idle frames would enter "Hit" again and record a second
  // HitStart.
  frames(4);
  EXPECT_EQ(anim.currentStateName(), "Idle");
  EXPECT_EQ(calls_, std::vector<std::string>{"HitStart"});

  // Set while in Hit, the trigger cannot restart Hit; it waits and fires once back in Idle.
  anim.setTrigger("Hit");
  frames(1);
  // Set again while "Hit" is playing. The two frames that follow bring the state back to Idle, and
  // the trigger is still set at that point: the frame that leaves "Hit" does not also take a
  // second transition out of Idle.
  anim.setTrigger("Hit");
  frames(2);
  EXPECT_EQ(anim.currentStateName(), "Idle");
  EXPECT_TRUE(anim.getBool("Hit"));
  frames(1);
  EXPECT_EQ(anim.currentStateName(), "Hit");
  EXPECT_FALSE(anim.getBool("Hit"));
  // "Hit" has now been entered three times, the last time on the frame just run, so an event at
  // time 0 fires on the same frame that a transition enters its state.
  EXPECT_EQ(calls_.size(), 3u);
}

// --- tags ---

TEST_F(AnimatorTest, CurrentStateTagFollowsTheAttackParameter) {
  ctrl_.addParameter("Attack", Kind::Int);
  base().addState({.name = "Idle", .loop = true});
  base().addState({.name = "Attack1", .tags = {"Smash", "BTN"}, .length = 0.5f});
  base().addTransition(
      {.from = "Idle", .to = "Attack1", .conditions = {{"Attack", Mode::Equals, 1}}});
  base().addTransition({.from = "Attack1", .to = "Idle", .hasExitTime = true, .exitTime = 1});
  Animator& anim = attach();
  frames(1);
  EXPECT_FALSE(anim.currentStateHasTag(0, "BTN"));

  anim.setInteger("Attack", 1);
  frames(1);
  EXPECT_EQ(anim.currentStateName(0), "Attack1");
  EXPECT_TRUE(anim.currentStateHasTag(0, "BTN"));
  EXPECT_TRUE(anim.currentStateHasTag(0, "Smash"));
  // Tags are compared with case. A layer index past the end or below zero has no tags and an empty
  // state name, so callers get a plain negative answer for a layer that does not exist.
  EXPECT_FALSE(anim.currentStateHasTag(0, "btn"));
  EXPECT_FALSE(anim.currentStateHasTag(1, "BTN"));
  EXPECT_FALSE(anim.currentStateHasTag(-1, "BTN"));
  EXPECT_EQ(anim.currentStateName(1), "");

  anim.setInteger("Attack", 0);
  // Two frames of 0.25 s cover the 0.5 s clip, so the exit time is reached on the second and the
  // tag goes away with the state.
  frames(2);
  EXPECT_FALSE(anim.currentStateHasTag(0, "BTN"));
}

// --- events ---

struct StepCase {
  const char* name;
  float step;
  int frames;
};

class AnimatorLoopEventTest : public AnimatorTest, public testing::WithParamInterface<StepCase> {};

TEST_P(AnimatorLoopEventTest, EachLoopFiresEveryEventOnceWithItsArgument) {
  // The events are deliberately listed out of time order; they must still fire by time. "End" sits
  // exactly on the clip's end and has to come before the "Start" of the next loop.
  base().addState(
      {.name = "Swing",
       .length = 1,
       .loop = true,
       .events = {{1, "End", 0.5f}, {0, "Start"}, {0.5f, "Hit", 3}, {0.75f, "Fx", "spark"}}});
  attach();
  frames(GetParam().frames, GetParam().step);
  const std::vector<std::string> pass = {"Start", "Hit(i:3)", "Fx(s:spark)", "End(f:0.5)"};
  std::vector<std::string> expected = pass;
  expected.insert(expected.end(), pass.begin(), pass.end());
  // The run ends at or just after 2 s, where the third loop begins, so its event at time 0 is due
  // but "Hit" at 2.5 s is not.
  expected.push_back("Start");
  EXPECT_EQ(calls_, expected);
}

// Eight quarter seconds make exactly 2 s. A sixtieth is not exact in float, so 120 steps could
// fall just short of 2 s; 126 reach about 2.1 s, past the third "Start" and well before the next
// "Hit".
INSTANTIATE_TEST_SUITE_P(Steps, AnimatorLoopEventTest,
                         testing::Values(StepCase{"QuarterSeconds", 0.25f, 8},
                                         StepCase{"SixtiethSeconds", 1.0f / 60, 126}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BurstCase {
  const char* name;
  float length;
  std::size_t expected;
};

class AnimatorBurstTest : public AnimatorTest, public testing::WithParamInterface<BurstCase> {};

// One frame of 0.25 s spans several loops. At length 0.125 the tick is due at 0.0625 and 0.1875,
// giving two calls. At length 0.001 about 250 loops go by, but the calls stop at
// kMaxEventLoopsPerFrame, which limits the work a tiny clip can cause in one frame.
TEST_P(AnimatorBurstTest, SeveralLoopsInOneFrameFireOncePerLoopUpToTheBound) {
  const float length = GetParam().length;
  base().addState(
      {.name = "Spin", .length = length, .loop = true, .events = {{length / 2, "Tick"}}});
  attach();
  frames(1);
  EXPECT_EQ(calls_.size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Loops, AnimatorBurstTest,
                         testing::Values(BurstCase{"TwoLoops", 0.125f, 2},
                                         BurstCase{"ManyLoopsAreBounded", 0.001f,
                                                   std::size_t(Animator::kMaxEventLoopsPerFrame)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, NonLoopingStateFiresOncePerPassHoldsAndReplays) {
  base().addState({.name = "Open", .length = 0.5f, .events = {{0, "Begin"}, {0.5f, "Done"}}});
  Animator& anim = attach();
  // Eight frames are 2 s, four times the clip length. The clip is held at its end, and the event
  // lying exactly on that end fires once and is not repeated while holding.
  frames(8);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Begin", "Done"}));
  EXPECT_EQ(anim.currentStateName(), "Open");
  // Playing the state that is already current restarts it from 0, so both events become due again
  // in the next 0.5 s.
  anim.play("Open");
  EXPECT_EQ(anim.normalizedTime(), 0);
  frames(2);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Begin", "Done", "Begin", "Done"}));
}

TEST_F(AnimatorTest, EventsAndTransitionsStandStillAtTimeScaleZero) {
  base().addState({.name = "A", .length = 1, .events = {{0, "Start"}, {0.5f, "Half"}}});
  base().addState({.name = "B"});
  base().addTransition({.from = "A", .to = "B", .hasExitTime = true, .exitTime = 1});
  Animator& anim = attach();
  rt_.setTimeScale(0);
  // Frames still run but with no time passing. Even the event at time 0 has to wait, and it fires
  // on the first frame that really advances.
  frames(10);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(anim.normalizedTime(), 0);
  EXPECT_EQ(anim.currentStateName(), "A");
  rt_.setTimeScale(1);
  frames(2);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Start", "Half"}));
}

// Within a frame, events fire before transitions are examined. The default of 1 makes "Attack"
// true, the event at 0.25 s clears it on the first frame, and the IfNot transition sees the new
// value in that same frame.
TEST_F(AnimatorTest, EventCanSetAParameterThatATransitionUsesTheSameFrame) {
  ctrl_.addParameter("Attack", Kind::Bool, 1);
  base().addState({.name = "Attack", .length = 1, .events = {{0.25f, "AttackReseter"}}});
  base().addState({.name = "Idle", .loop = true});
  base().addTransition({.from = "Attack", .to = "Idle", .conditions = {{"Attack", Mode::IfNot}}});
  Animator& anim = attach();
  actions_["AttackReseter"] = [&] { anim.setBool("Attack", false); };
  frames(1);
  EXPECT_EQ(anim.currentStateName(), "Idle");
}

struct GoneCase {
  const char* name;
  std::function<void(Runtime&, GameObject&)> act;
};

class AnimatorGoneTest : public AnimatorTest, public testing::WithParamInterface<GoneCase> {};

TEST_P(AnimatorGoneTest, EventThatTakesTheObjectAwayEndsTheAdvance) {
  ctrl_.addParameter("Go", Kind::Trigger);
  // Both events fall inside the first 0.25 s frame, so "Mark" would follow "Stop" at once if the
  // advance went on.
  base().addState({.name = "A", .length = 1, .events = {{0.1f, "Stop"}, {0.2f, "Mark"}}});
  base().addState({.name = "B"});
  base().addTransition({.fromAnyState = true, .to = "B", .conditions = {{"Go", Mode::If}}});
  // The second layer has an event due in the same frame. It must stay silent too, since the
  // animator has to stop for all its layers and not just the one whose event fired.
  ctrl_.addLayer("Upper").addState({.name = "Wave", .events = {{0.1f, "Wave"}}});
  Animator& anim = attach();
  // Armed beforehand so that an any-state transition is ready to run; a trigger still set
  // afterwards proves that it was not taken.
  anim.setTrigger("Go");
  actions_["Stop"] = [&] { GetParam().act(rt_, robot_); };
  // Taken before the frame because anim may dangle once the object is destroyed. From here on the
  // animator is reached through the handle, which tests false when it is gone.
  const Handle<Animator> handle(&anim);
  frames(1);
  EXPECT_EQ(calls_, std::vector<std::string>{"Stop"});
  if (handle) {
    EXPECT_TRUE(handle->getBool("Go"));  // no transition ran after the event
  }
  // Later frames must not resume the clip, so "Mark" and "Wave" stay unheard.
  frames(3);
  EXPECT_EQ(calls_, std::vector<std::string>{"Stop"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AnimatorGoneTest,
    testing::Values(GoneCase{"Deactivated", [](Runtime&, GameObject& o) { o.setActive(false); }},
                    GoneCase{"Destroyed", [](Runtime& rt, GameObject& o) { rt.destroy(&o); }},
                    GoneCase{"AnimatorDisabled",
                             [](Runtime&, GameObject& o) {
                               o.getComponent<Animator>()->setEnabled(false);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, CloneStartsAtTheDefaultStateAndAnimatesOnItsOwn) {
  base().addState({.name = "Idle", .loop = true, .events = {{0.5f, "Step"}}});
  base().addState({.name = "Attack", .length = 1});
  Animator& anim = attach();
  // Moves the original away from its default state, so that a clone which copied the current state
  // would be told apart from one that starts anew.
  anim.play("Attack");
  GameObject* copy = rt_.instantiate(robot_);
  ASSERT_NE(copy, nullptr);
  Animator* cloned = copy->getComponent<Animator>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->currentStateName(), "Idle");
  // Two frames reach 0.5 s. "Attack" has no events, so the single "Step" can only come from the
  // clone's Idle.
  frames(2);
  EXPECT_EQ(anim.currentStateName(), "Attack");
  EXPECT_EQ(calls_, std::vector<std::string>{"Step"});
}

// --- controller checks ---

struct CheckCase {
  const char* name;
  std::function<void(AnimatorController&)> breakIt;
  // Text that must occur somewhere in the one reported message; the rest of the message may change
  // freely.
  const char* error;
};

class AnimatorControllerCheckTest : public testing::TestWithParam<CheckCase> {};

/// A sound controller: Int "Attack", Bool "On", a base layer Idle <-> Attack.
AnimatorController soundController() {
  // The cases below edit this controller by index: transitions[0] tests the Int "Attack",
  // transitions[1] tests the Bool "On", states[0] is Idle and states[1] holds the "Smash" event.
  // Keep that order when adding to it.
  AnimatorController c("Robot");
  c.addParameter("Attack", Kind::Int).addParameter("On", Kind::Bool);
  AnimatorLayer& layer = c.addLayer("Base");
  layer.addState({.name = "Idle", .loop = true});
  layer.addState({.name = "Attack", .tags = {"BTN"}, .events = {{0.5f, "Smash"}}});
  layer.addTransition({.from = "Idle", .to = "Attack", .conditions = {{"Attack", Mode::Greater}}});
  layer.addTransition({.fromAnyState = true, .to = "Idle", .conditions = {{"On", Mode::IfNot}}});
  return c;
}

// The baseline for the cases below: an error in the starting controller would add to the one that
// each case causes and break their count.
TEST(AnimatorControllerCheck, SoundControllerHasNoErrors) {
  EXPECT_EQ(soundController().check(), std::vector<std::string>{});
}

TEST_P(AnimatorControllerCheckTest, ReportsTheOneProblem) {
  AnimatorController c = soundController();
  GetParam().breakIt(c);
  // Exactly one message is expected, so a mistake must not set off follow-up reports, and a new
  // case must break one thing only.
  const std::vector<std::string> errors = c.check();
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
}

// Needs a controller that has a layer; soundController() provides it.
AnimatorLayer& baseOf(AnimatorController& c) {
  return *c.layer(0);
}

// The two unknown-state cases add transitions with neither condition nor exit time and still get a
// single error, so an ordinary transition may go without both. An any-state transition may not, as
// the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Problems, AnimatorControllerCheckTest,
    testing::Values(
        CheckCase{"UnknownTarget",
                  [](auto& c) { baseOf(c).addTransition({.from = "Idle", .to = "Atack"}); },
                  "unknown target state 'Atack'"},
        CheckCase{"UnknownSource",
                  [](auto& c) { baseOf(c).addTransition({.from = "Walk", .to = "Idle"}); },
                  "unknown source state 'Walk'"},
        CheckCase{"UnknownParameter",
                  [](auto& c) { baseOf(c).transitions[0].conditions[0].param = "Atack"; },
                  "unknown parameter 'Atack'"},
        CheckCase{"GreaterOnBool",
                  [](auto& c) { baseOf(c).transitions[1].conditions[0].mode = Mode::Greater; },
                  "mode Greater is not valid for Bool parameter 'On'"},
        CheckCase{"IfOnInt",
                  [](auto& c) { baseOf(c).transitions[0].conditions[0].mode = Mode::If; },
                  "mode If is not valid for Int parameter 'Attack'"},
        CheckCase{"EqualsOnFloat",
                  [](auto& c) {
                    // The parameter is declared first so that the mode is the only fault;
                    // otherwise "Blend" would be reported as unknown.
                    c.addParameter("Blend", Kind::Float);
                    baseOf(c).transitions[0].conditions.push_back({"Blend", Mode::Equals, 1});
                  },
                  "mode Equals is not valid for Float parameter 'Blend'"},
        CheckCase{"DuplicateState", [](auto& c) { baseOf(c).addState({.name = "Idle"}); },
                  "state 'Idle' is declared more than once"},
        CheckCase{"LayerWithoutStates", [](auto& c) { c.addLayer("Upper"); },
                  "layer 'Upper': has no states"},
        CheckCase{"DuplicateParameter", [](auto& c) { c.addParameter("On", Kind::Trigger); },
                  "parameter 'On' is declared more than once"},
        CheckCase{"UnknownDefaultState", [](auto& c) { baseOf(c).defaultState = "Run"; },
                  "default state 'Run' is unknown"},
        CheckCase{"ZeroLength", [](auto& c) { baseOf(c).states[0].length = 0; },
                  "state 'Idle' has clip length 0"},
        CheckCase{"EventOutsideClip", [](auto& c) { baseOf(c).states[1].events[0].time = 2; },
                  "event 'Smash' at 2 s, outside"},
        CheckCase{"AnyStateWithoutCondition",
                  [](auto& c) { baseOf(c).addTransition({.fromAnyState = true, .to = "Attack"}); },
                  "needs a condition"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, FaultyControllerLogsItsProblemsAndPlaysSafely) {
  // The layer without states takes index 0, so the playable layer is index 1. The layers are added
  // directly because base() would return this one.
  ctrl_.addLayer("Empty");
  ctrl_.addLayer("Base").addState({.name = "Idle", .loop = true, .events = {{0.5f, "Step"}}});
  // With no condition or exit time this transition is due at once, yet Idle must keep playing
  // because its target does not exist.
  ctrl_.layer(1)->addTransition({.from = "Idle", .to = "Nowhere"});
  Animator& anim = attach();
  EXPECT_TRUE(Log::get().contains("layer 'Empty': has no states"));
  EXPECT_TRUE(Log::get().contains("unknown target state 'Nowhere'"));
  // One call names an unknown state on a real layer and the next a real state on a layer that does
  // not exist. Neither may disturb what is playing; the first is also logged.
  anim.play("Nowhere", 1);
  anim.play("Idle", 5);
  frames(4);
  EXPECT_EQ(anim.currentStateName(0), "");
  EXPECT_EQ(anim.currentStateName(1), "Idle");
  EXPECT_EQ(calls_, std::vector<std::string>{"Step"});
  EXPECT_TRUE(Log::get().contains("no state 'Nowhere'"));
}

}  // namespace
}  // namespace engine
