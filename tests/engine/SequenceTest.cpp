// Timed sequences, delayed calls and the time they run on.
#include <gtest/gtest.h>

#include "engine/Runtime.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60;

class Host : public Behaviour {};

/// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

// Counts unscaled time, because at time scale 0 scaled time stands still and the loop would never
// end. The small margin keeps rounding from adding a frame: 0.2 s is 12 frames, while 0.21 s is
// rounded up to 13.
void runSeconds(Runtime& rt, double seconds) {
  double end = rt.unscaledTime() + seconds;
  while (rt.unscaledTime() + 1e-6 < end) rt.runFrame(kStep);
}

TEST(Sequence, RunsAtOnceUpToFirstWaitThenOnTime) {
  Runtime rt;
  auto& host = rt.createObject("Host").addComponent<Host>();
  std::vector<std::string> steps;
  // The captures live in the lambda object, not in the coroutine frame. The lambda must therefore
  // stay in scope for as long as its sequence may still run, which is why each one here is a named
  // local and not a temporary.
  auto seq = [&]() -> Sequence {
    steps.push_back("begin");
    co_await wait(0.5f);
    steps.push_back("half");
    co_await nextFrame();
    steps.push_back("next");
  };
  host.start(seq());
  EXPECT_EQ(steps, std::vector<std::string>{"begin"});
  for (int i = 0; i < 29; ++i) rt.runFrame(kStep);  // 0.483 s
  EXPECT_EQ(steps.size(), 1u);
  rt.runFrame(kStep);  // 0.5 s
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "half"}));
  rt.runFrame(kStep);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "half", "next"}));
  rt.runFrame(kStep);
  EXPECT_EQ(rt.runningSequences(), 0u);
}

TEST(Sequence, ScaledWaitStandsStillAtTimeScaleZeroUnscaledDoesNot) {
  Runtime rt;
  auto& host = rt.createObject("Host").addComponent<Host>();
  bool scaledDone = false, unscaledDone = false;
  auto scaled = [&]() -> Sequence {
    co_await wait(1.0f);
    scaledDone = true;
  };
  auto unscaled = [&]() -> Sequence {
    co_await waitUnscaled(1.0f);
    unscaledDone = true;
  };
  host.start(scaled());
  host.start(unscaled());
  rt.setTimeScale(0);
  runSeconds(rt, 3);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(unscaledDone);
  rt.setTimeScale(1);
  // The wait used up none of its second during the three at scale 0. It needs 60 more frames, and
  // 1.01 s gives 61, so rounding cannot leave it one short.
  runSeconds(rt, 1.01);
  EXPECT_TRUE(scaledDone);
}

TEST(Sequence, AwaitsNestedSequenceToItsEnd) {
  Runtime rt;
  auto& host = rt.createObject("Host").addComponent<Host>();
  std::vector<int> order;
  auto inner = [&]() -> Sequence {
    order.push_back(1);
    co_await wait(0.2f);
    order.push_back(2);
  };
  auto outer = [&]() -> Sequence {
    co_await inner();
    order.push_back(3);
    co_await wait(0.2f);
    order.push_back(4);
  };
  host.start(outer());
  // 13 frames cover the inner wait of 12. The outer sequence goes on as soon as the inner one
  // ends, so 3 is already there, while 4 needs another 0.2 s.
  runSeconds(rt, 0.21);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  runSeconds(rt, 0.21);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Sequence, EndsWithItsOwnerObject) {
  Runtime rt;
  auto& obj = rt.createObject("Host");
  auto& host = obj.addComponent<Host>();
  bool frameDestroyed = false, resumed = false;
  auto seq = [&]() -> Sequence {
    // A local of the coroutine, so its destructor proves that the suspended frame was really
    // destroyed and not merely left unresumed.
    FrameGuard guard{&frameDestroyed};
    co_await wait(1.0f);
    resumed = true;
  };
  host.start(seq());
  rt.runFrame(kStep);
  rt.destroy(&obj);
  rt.runFrame(kStep);
  EXPECT_TRUE(frameDestroyed);
  // Runs well past the 1 s wait, at a point where a sequence still alive would have resumed.
  runSeconds(rt, 2);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(rt.runningSequences(), 0u);
}

TEST(Sequence, AndDelayedCallsEndWithTheirBehaviourRemovedAlone) {
  // A sequence's frame and a delayed call refer to the behaviour that started them: removing
  // only that behaviour ends them while the object lives on.
  Runtime rt;
  auto& obj = rt.createObject("Host");
  auto& host = obj.addComponent<Host>();
  // A second behaviour of the same type on the same object shows that sequences belong to the
  // behaviour that started them, not to its object or type.
  auto& other = obj.addComponent<Host>();
  bool frameDestroyed = false, resumed = false, called = false, otherResumed = false;
  auto seq = [&]() -> Sequence {
    FrameGuard guard{&frameDestroyed};
    co_await wait(0.5f);
    resumed = true;
  };
  auto otherSeq = [&]() -> Sequence {
    co_await wait(0.5f);
    otherResumed = true;
  };
  host.start(seq());
  host.invoke([&] { called = true; }, 0.5f);
  other.start(otherSeq());
  rt.runFrame(kStep);
  rt.destroy(&host);
  runSeconds(rt, 1);
  EXPECT_TRUE(frameDestroyed);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(called);
  EXPECT_TRUE(otherResumed) << "the object's other behaviour keeps its own";
  EXPECT_EQ(rt.runningSequences(), 0u);
}

TEST(Sequence, KeepsRunningWhileOwnerIsInactive) {
  Runtime rt;
  auto& obj = rt.createObject("Host");
  auto& host = obj.addComponent<Host>();
  bool done = false;
  auto seq = [&]() -> Sequence {
    co_await wait(0.1f);
    done = true;
  };
  host.start(seq());
  // Inactive is not gone: only destroying the owner ends its sequences.
  obj.setActive(false);
  runSeconds(rt, 0.2);
  EXPECT_TRUE(done);
}

TEST(DelayedCall, RunsOnScaledTimeUnlessOwnerIsGone) {
  Runtime rt;
  auto& a = rt.createObject("A");
  auto& b = rt.createObject("B");
  int aCalls = 0, bCalls = 0;
  a.addComponent<Host>().invoke([&] { ++aCalls; }, 0.5f);
  b.addComponent<Host>().invoke([&] { ++bCalls; }, 0.5f);
  // Destroyed before any frame has run, so its call is still pending and has to be dropped.
  rt.destroy(&b);
  rt.setTimeScale(0);
  runSeconds(rt, 1);
  EXPECT_EQ(aCalls, 0);
  rt.setTimeScale(1);
  runSeconds(rt, 0.51);
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 0);
  // Another full second shows that the call runs once and does not repeat every 0.5 s.
  runSeconds(rt, 1);
  EXPECT_EQ(aCalls, 1);
}

TEST(DelayedCall, DelayedDestroyUsesScaledTime) {
  Runtime rt;
  Handle<GameObject> h = &rt.createObject("Effect");
  rt.destroy(h.get(), 1.0f);
  // 0.9 s and then 1.1 s in total lie on either side of the 1 s delay, away from the exact moment
  // where rounding would decide.
  runSeconds(rt, 0.9);
  EXPECT_TRUE(h);
  runSeconds(rt, 0.2);
  EXPECT_FALSE(h);
}

class PhysicsCounter : public Behaviour {
 public:
  int ticks = 0;
  float seenDelta = 0;

 protected:
  void onPhysicsTick() override {
    ++ticks;
    // During a tick delta() gives the fixed step, not the length of the frame; it is stored so the
    // test can compare it with kFixedDelta.
    seenDelta = runtime().delta();
  }
};

TEST(FrameTime, PhysicsTicksOnFixedStepWithBoundedCatchUp) {
  Runtime rt;
  auto& counter = rt.createObject("P").addComponent<PhysicsCounter>();
  runSeconds(rt, 1.0);
  // 60 frames give about 50 ticks, so some frames have none. The tolerance of 1 allows for time
  // that does not yet fill a whole step.
  EXPECT_NEAR(counter.ticks, 50, 1);
  EXPECT_FLOAT_EQ(counter.seenDelta, Runtime::kFixedDelta);

  counter.ticks = 0;
  rt.setTimeScale(0);
  runSeconds(rt, 1.0);
  EXPECT_EQ(counter.ticks, 0);

  rt.setTimeScale(1);
  // Raised so that the 5 s frame is not cut down by the delta limit first; only then does the
  // limit on steps per frame get tested.
  rt.setMaxDelta(10);
  rt.runFrame(5.0f);  // a long stall: catch-up is bounded
  EXPECT_EQ(counter.ticks, Runtime::kMaxPhysicsSteps);
}

TEST(FrameTime, DeltaIsScaledAndClamped) {
  Runtime rt;
  rt.setTimeScale(0.1f);
  rt.runFrame(0.02f);
  EXPECT_FLOAT_EQ(rt.unscaledDelta(), 0.02f);
  EXPECT_FLOAT_EQ(rt.delta(), 0.002f);
  rt.setTimeScale(1);
  rt.runFrame(2.0f);
  EXPECT_FLOAT_EQ(rt.unscaledDelta(), rt.maxDelta());
}

}  // namespace
}  // namespace engine
