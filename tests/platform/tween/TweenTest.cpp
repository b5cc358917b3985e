// Value tweens: the values passed per frame, exact ends and single completion, time scale,
// owners that go away, cancelling, and callbacks that start or cancel tweens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

using engine::Runtime;

// A quarter second is exact in binary, so adding up frames brings in no rounding error and four
// frames make exactly one second.
constexpr float kStep = 0.25f;

class TweenTest : public testing::Test {
 protected:
  // The callbacks capture the fixture, and its values and counter are destroyed before the
  // runtime. Cancelling first makes sure that no tween can still call into them.
  ~TweenTest() override { Tween::cancelAll(rt); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) rt.runFrame(kStep);
  }
  /// Starts a tween that records its values and completions.
  Tween record(float from, float to, float duration, bool unscaled = false) {
    return Tween::value(
        rt, from, to, duration, [this](float v) { values.push_back(v); }, [this] { ++completions; },
        unscaled);
  }

  Runtime rt;
  std::vector<float> values;
  int completions = 0;
};

struct PathCase {
  const char* name;
  float duration;
  Tween::Ease ease;
  // One value for each frame, from the first frame after the start to the one that reaches the
  // end.
  std::vector<float> expected;
};

class TweenPath : public TweenTest, public testing::WithParamInterface<PathCase> {};

TEST_P(TweenPath, EndsExactlyOnTargetAndCompletesOnce) {
  auto tween = record(10, 20, GetParam().duration).setEase(GetParam().ease);
  // More frames than the longest case needs, so an extra value or a second completion would be
  // caught.
  frames(6);
  // Must stop the test on a mismatch, since the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(values.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_FLOAT_EQ(values[i], GetParam().expected[i]) << "frame " << i + 1;
  // Compared exactly, unlike the values on the way: the last one is the target itself, not an
  // interpolated result near it.
  EXPECT_EQ(values.back(), 20.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.isRunning());
}

// In UnevenEnd the third frame reaches 0.75 s, past the 0.6 s, and is held at 20. EaseInOut
// follows 3t² - 2t³: t = 0.25 gives 0.15625, so 11.5625.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenPath,
    testing::Values(PathCase{"Linear", 1, Tween::Ease::Linear, {12.5f, 15, 17.5f, 20}},
                    PathCase{"UnevenEnd",
                             0.6f,
                             Tween::Ease::Linear,
                             {10 + 10 * 0.25f / 0.6f, 10 + 10 * 0.5f / 0.6f, 20}},
                    PathCase{"EaseInOut", 1, Tween::Ease::EaseInOut, {11.5625f, 15, 18.4375f, 20}},
                    PathCase{"ZeroDuration", 0, Tween::Ease::Linear, {20}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeScaleCase {
  const char* name;
  bool unscaled;
  bool completes;
};

class TweenTimeScale : public TweenTest, public testing::WithParamInterface<TimeScaleCase> {};

TEST_P(TweenTimeScale, PausedGameMovesOnlyUnscaledTweens) {
  rt.setTimeScale(0);
  record(0, 1, 0.5f, GetParam().unscaled);
  // Three frames make 0.75 s, enough for the 0.5 s tween unless its time stands still.
  frames(3);
  EXPECT_EQ(completions, GetParam().completes ? 1 : 0);
  // A scaled tween is still updated while the game is paused, but keeps passing its start value.
  EXPECT_EQ(values.back(), GetParam().completes ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenTimeScale,
                         testing::Values(TimeScaleCase{"Scaled", false, false},
                                         TimeScaleCase{"Unscaled", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, OwnerDestroyedMidTweenStopsSilently) {
  auto& owner = rt.createObject("LoadingBar");
  auto tween = record(0, 1, 1).setOwner(&owner);
  frames(1);
  rt.destroy(&owner);
  frames(6);
  // One more value arrives after destroy() is called, 0.5 in the second frame; after that the
  // tween ends without completing.
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.isRunning());
}

TEST_F(TweenTest, CancelStopsWithoutCompletion) {
  auto tween = record(0, 1, 1);
  frames(1);
  tween.cancel();
  // Cancelling again must do nothing.
  tween.cancel();
  frames(6);
  EXPECT_EQ(values, (std::vector<float>{0.25f}));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UpdateMayCancelItsOwnTween) {
  // Declared first because the callback captures it by reference. The callback first runs in a
  // frame, when the handle has already been assigned.
  Tween tween;
  tween = Tween::value(rt, 0, 1, 1, [&](float v) {
    values.push_back(v);
    tween.cancel();
  });
  frames(4);
  EXPECT_EQ(values, (std::vector<float>{0.25f}));
  EXPECT_FALSE(tween.isRunning());
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenWhichRunsFromTheNextFrame) {
  std::vector<std::string> journal;
  Tween second;
  // The returned handle is dropped, which does not stop the tween. Values are cut to three
  // characters, so 0.500000 is noted as "0.5".
  Tween::value(
      rt, 0, 1, 0.25f, [&](float v) { journal.push_back("a" + std::to_string(v).substr(0, 3)); },
      [&] {
        second = Tween::value(
            rt, 1, 0, 0.5f,
            [&](float v) { journal.push_back("b" + std::to_string(v).substr(0, 3)); },
            [&] { journal.push_back("done"); });
      });
  frames(5);
  // The first tween lasts one frame and ends in it. The second starts there but passes its first
  // value a frame later: 0.5, then 0.0 and "done".
  EXPECT_EQ(journal, (std::vector<std::string>{"a1.0", "b0.5", "b0.0", "done"}));
  EXPECT_FALSE(second.isRunning());
}

TEST_F(TweenTest, EmptyHandleIsHarmless) {
  // A handle without a tween has id 0, and each call on it must be accepted and do nothing.
  Tween none;
  none.cancel();
  none.setEase(Tween::Ease::EaseInOut);
  EXPECT_FALSE(none.isRunning());
  EXPECT_EQ(none.id(), 0u);
}

}  // namespace
}  // namespace platform
