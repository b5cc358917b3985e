// Lifecycle order of behaviours under activation changes, destruction and run-time additions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace engine {
namespace {

// Steps a Runtime frame by frame and compares the hooks its behaviours receive with an exact
// expected sequence. All recorders of a test write to one journal, so the order between objects is
// checked as well as the order within one. The lifecycle cases begin with an active child under an
// inactive parent, and each case then changes activation, destroys or adds something. The
// suspension test instead compares the runtime's clocks with the time handed to two frame tasks.
constexpr float kStep = 1.0f / 60;

/// Records every hook as "name:hook" into a shared journal.
class Recorder : public Behaviour {
 public:
  // Only a pointer to the journal is kept, so the journal must outlive the recorder. The tests
  // declare it before the Runtime, which is therefore destroyed first.
  Recorder(std::vector<std::string>& journal, std::string label)
      : journal_(&journal), label_(std::move(label)) {}
  // A copy writes to the same journal under the same label, and takes the frame callback with it.
  std::unique_ptr<Component> clone() const override { return std::make_unique<Recorder>(*this); }
  std::function<void(Recorder&)> onFrameDo;
  std::vector<std::string>& journal() { return *journal_; }

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onFirstFrame() override { note("first"); }
  void onFrame() override {
    // Noted before the callback runs, so whatever the callback causes comes after this entry in
    // the journal.
    note("frame");
    if (onFrameDo) onFrameDo(*this);
  }
  void onDestroy() override { note("destroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

 private:
  void note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
};

struct LifecycleCase {
  const char* name;
  std::function<void(Runtime&, GameObject& parent, GameObject& child)> act;
  std::vector<std::string> expected;
};

class LifecycleOrder : public testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
  std::vector<std::string> journal;
  Runtime rt;
  auto& parent = rt.createObject("Parent");
  // Deactivated before the recorders are added; otherwise their create and enable hooks would be
  // in the journal before the case has done anything.
  parent.setActive(false);
  auto& child = rt.createObject("Child", &parent);
  parent.addComponent<Recorder>(journal, "P");
  child.addComponent<Recorder>(journal, "C");
  GetParam().act(rt, parent, child);
  // Compared while the runtime is still alive, so hooks that run during its teardown do not count.
  EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    testing::Values(LifecycleCase{"InactiveContentRunsNothing",
                                  [](Runtime& rt, GameObject&, GameObject&) { rt.runFrame(kStep); },
                                  {}},
                    LifecycleCase{"ParentActivatedRunsParentsFirst",
                                  [](Runtime& rt, GameObject& p, GameObject&) {
                                    // The parent finishes create and enable before the child
                                    // begins. The first-frame hooks of both then come before
                                    // either one ticks, and they share a frame with the first
                                    // tick: two frames give one "P:first" but two "P:frame".
                                    p.setActive(true);
                                    rt.runFrame(kStep);
                                    rt.runFrame(kStep);
                                  },
                                  {"P:create", "P:enable", "C:create", "C:enable", "P:first",
                                   "C:first", "P:frame", "C:frame", "P:frame", "C:frame"}},
                    LifecycleCase{"ChildDeactivatedStopsOnlyChild",
                                  [](Runtime& rt, GameObject& p, GameObject& c) {
                                    p.setActive(true);
                                    rt.runFrame(kStep);
                                    c.setActive(false);
                                    rt.runFrame(kStep);
                                    // Coming back brings only "C:enable", because create and
                                    // first-frame run once in a behaviour's life. Over the three
                                    // frames the parent ticks three times and the child twice.
                                    c.setActive(true);
                                    rt.runFrame(kStep);
                                  },
                                  {"P:create", "P:enable", "C:create", "C:enable", "P:first",
                                   "C:first", "P:frame", "C:frame", "C:disable", "P:frame",
                                   "C:enable", "P:frame", "C:frame"}},
                    LifecycleCase{"InactiveChildCreatedOnlyOnItsOwnActivation",
                                  [](Runtime& rt, GameObject& p, GameObject& c) {
                                    // The child's own flag keeps it from being created along with
                                    // its parent. Its create, enable and first-frame hooks all
                                    // wait until it is activated, and then come before the
                                    // parent's second tick.
                                    c.setActive(false);
                                    p.setActive(true);
                                    rt.runFrame(kStep);
                                    c.setActive(true);
                                    rt.runFrame(kStep);
                                  },
                                  {"P:create", "P:enable", "P:first", "P:frame", "C:create",
                                   "C:enable", "C:first", "P:frame", "C:frame"}},
                    LifecycleCase{"DestroyedMidFrameFinishesTheFrame",
                                  [](Runtime& rt, GameObject& p, GameObject&) {
                                    p.setActive(true);
                                    rt.runFrame(kStep);
                                    auto* rec = p.getComponent<Recorder>();
                                    // The destruction is requested during the parent's tick, yet
                                    // the child still gets "C:frame" in that frame. The teardown
                                    // follows, parent before child, and the third frame adds
                                    // nothing.
                                    rec->onFrameDo = [&rt, &p](Recorder&) { rt.destroy(&p); };
                                    rt.runFrame(kStep);
                                    rt.runFrame(kStep);
                                  },
                                  {"P:create", "P:enable", "C:create", "C:enable", "P:first",
                                   "C:first", "P:frame", "C:frame", "P:frame", "C:frame",
                                   "P:disable", "P:destroy", "C:disable", "C:destroy"}},
                    LifecycleCase{"DestroyNeverCreatedRunsNoHooks",
                                  [](Runtime& rt, GameObject& p, GameObject&) {
                                    // The parent was never activated, so no create hook ran, and
                                    // without it there is no disable or destroy hook either.
                                    rt.destroy(&p);
                                    rt.runFrame(kStep);
                                  },
                                  {}},
                    LifecycleCase{"DisabledBehaviourIsCreatedButNotEnabled",
                                  [](Runtime& rt, GameObject& p, GameObject& c) {
                                    // Being disabled holds back enable, first-frame and tick but
                                    // not create, which follows the activation of the object. Once
                                    // enabled, the child gets its first-frame hook in the next
                                    // frame run.
                                    c.getComponent<Recorder>()->setEnabled(false);
                                    p.setActive(true);
                                    rt.runFrame(kStep);
                                    c.getComponent<Recorder>()->setEnabled(true);
                                    rt.runFrame(kStep);
                                  },
                                  {"P:create", "P:enable", "C:create", "P:first", "P:frame",
                                   "C:enable", "C:first", "P:frame", "C:frame"}},
                    LifecycleCase{
                        "AddedAtRunTimeStartsAtOnceAndTicksNextFrame",
                        [](Runtime& rt, GameObject& p, GameObject&) {
                          p.setActive(true);
                          rt.runFrame(kStep);
                          auto* rec = p.getComponent<Recorder>();
                          rec->onFrameDo = [&p](Recorder& self) {
                            self.onFrameDo = nullptr;
                            p.addComponent<Recorder>(self.journal(), "N");
                          };
                          rt.runFrame(kStep);
                          rt.runFrame(kStep);
                        },
                        {"P:create", "P:enable", "C:create", "C:enable", "P:first", "C:first",
                         "P:frame", "C:frame", "P:frame", "N:create", "N:enable", "C:frame",
                         "N:first", "P:frame", "C:frame", "N:frame"}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A frame task that counts the real time it was given.
struct CountingTask : FrameTask {
  explicit CountingTask(bool whileSuspended) : whileSuspended(whileSuspended) {}
  // Adds up only the unscaled time, the second argument; the scaled time is ignored.
  void advance(float, float unscaled) override { seconds += unscaled; }
  bool runsWhileSuspended() const override { return whileSuspended; }
  bool whileSuspended;
  float seconds = 0;
};

TEST(Suspension, StandsTheGameStillButKeepsDeliveringUntilResumed) {
  std::vector<std::string> journal;
  Runtime rt;
  rt.createObject("Game").addComponent<Recorder>(journal, "G");
  CountingTask game(false), delivery(true);
  // Tasks are registered by address and these are locals declared after `rt`, so they are
  // destroyed before it. That is why both are removed at the end of the test.
  rt.addFrameTask(FramePhase::Late, &game);
  rt.addFrameTask(FramePhase::Late, &delivery);
  rt.runFrame(kStep);
  // Drops the start-up hooks, so that the comparisons below begin at the pause. The frame just run
  // has already given each task one step of time.
  journal.clear();

  rt.suspend(true);
  // A repeated suspend has no further effect: the journal holds a single "G:pause".
  rt.suspend(true);
  const double time = rt.time(), unscaled = rt.unscaledTime(), real = rt.realTime();
  for (int i = 0; i < 30; ++i) rt.runFrame(kStep);
  EXPECT_EQ(journal, std::vector<std::string>{"G:pause"}) << "one pause, no frame ticks";
  EXPECT_EQ(rt.time(), time);
  EXPECT_EQ(rt.unscaledTime(), unscaled);
  // 30 frames of 1/60 s make 0.5 s, which the real clock gains while the other two stand still.
  // The tolerance allows for rounding in the summed floats.
  EXPECT_NEAR(rt.realTime() - real, 30 * kStep, 1e-4);
  EXPECT_NEAR(game.seconds, kStep, 1e-6) << "game tasks stand still";
  // 31 steps: the one before the suspension and the 30 during it. The game task has only the first
  // of these.
  EXPECT_NEAR(delivery.seconds, 31 * kStep, 1e-4) << "deliveries go on";

  // One call ends the suspension although it was requested twice, so the requests are not counted.
  rt.suspend(false);
  rt.runFrame(kStep);
  EXPECT_EQ(journal, (std::vector<std::string>{"G:pause", "G:resume", "G:frame"}));
  EXPECT_GT(rt.time(), time);
  rt.removeFrameTask(&game);
  rt.removeFrameTask(&delivery);
}

}  // namespace
}  // namespace engine
