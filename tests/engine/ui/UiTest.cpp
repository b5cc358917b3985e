// UI components: image cross-fades against time scale, replacement and teardown; button
// listeners changed during a click, when a button takes the pointer, its caption; slider and
// scroll bar clamping.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Exercises widgets on a Runtime stepped by hand, so a test decides exactly how much time a fade
// or a pending destruction sees. The fade checks start an operation, run a counted number of
// frames and read the image back; the button and slider checks mostly call the widget directly and
// record what its listeners hear. Variants of one behaviour sit in parameter tables that carry an
// action or the expected numbers. The default step of 0.25 s is exact in binary, so sums of
// quarters bring in no rounding error.
constexpr float kQuarter = 0.25f;

/// Runs a function once, in its first frame tick.
class RunInFrame : public Behaviour {
 public:
  explicit RunInFrame(std::function<void()> fn) : fn_(std::move(fn)) {}

 protected:
  void onFrame() override {
    // The function is moved out before it is called, which leaves fn_ empty; later frames then
    // fail the test and do nothing.
    if (fn_) std::exchange(fn_, {})();
  }

 private:
  std::function<void()> fn_;
};

class UiTest : public testing::Test {
 protected:
  void frames(int count, float step = kQuarter) {
    for (int i = 0; i < count; ++i) rt.runFrame(step);
  }
  // gtest builds a new fixture object for each test, so objects and the time scale do not carry
  // over from one test to the next.
  Runtime rt;
};

// --- Image cross-fades ---

struct TimeScaleCase {
  const char* name;
  // Passed on as the last argument of crossFadeAlpha: true makes the fade ignore the time scale.
  bool unscaled;
  float alphaAfter;
  bool fadingAfter;
};

class ImageFadeTimeScale : public UiTest, public testing::WithParamInterface<TimeScaleCase> {};

TEST_P(ImageFadeTimeScale, PausedGameMovesOnlyUnscaledFades) {
  auto& image = rt.createObject("Fade").addComponent<Image>();
  // At scale 0 three frames give a scaled fade no time, so alpha stays 1 and the fade is still
  // running. The unscaled one gets 0.75 s, more than its 0.5 s, and has ended at 0.
  rt.setTimeScale(0);
  image.crossFadeAlpha(0, 0.5f, GetParam().unscaled);
  frames(3);
  EXPECT_FLOAT_EQ(image.alpha(), GetParam().alphaAfter);
  EXPECT_EQ(image.isFading(), GetParam().fadingAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFadeTimeScale,
                         testing::Values(TimeScaleCase{"Scaled", false, 1, true},
                                         TimeScaleCase{"Unscaled", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, FadeIsLinearAndEndsExactlyOnTarget) {
  auto& image = rt.createObject("Fade").addComponent<Image>();
  // An image starts opaque, so it has to be made transparent before a fade up to 1 has anything to
  // show.
  image.setAlpha(0);
  image.crossFadeAlpha(1, 1, false);
  std::vector<float> seen;
  // Four quarter steps fill the one-second fade; the fifth shows that alpha stays on the target
  // and does not run past it.
  for (int i = 0; i < 5; ++i) {
    rt.runFrame(kQuarter);
    seen.push_back(image.alpha());
  }
  // Compared without tolerance, which works because the quarter steps and the expected values are
  // exact floats.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1}));
  EXPECT_FALSE(image.isFading());
}

TEST_F(UiTest, FadeCountsFromTheFrameAfterTheCall) {
  // Started inside a frame: that frame's time had passed before the call.
  auto& image = rt.createObject("Fade").addComponent<Image>();
  // The call is made from inside the first frame's tick. If that frame's 0.25 s counted, alpha
  // would be 0.5 after it instead of 1, and the fade would be over one frame later.
  rt.createObject("Kick").addComponent<RunInFrame>([&] { image.crossFadeAlpha(0, 0.5f, true); });
  frames(1);
  EXPECT_FLOAT_EQ(image.alpha(), 1);
  frames(1);
  EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
}

TEST_F(UiTest, ZeroDurationSetsAlphaDuringTheCall) {
  auto& image = rt.createObject("Fade").addComponent<Image>();
  // Leaves a fade towards 0.2 running, at 0.8 after one frame, so that the zero-duration call has
  // something to replace.
  image.crossFadeAlpha(0.2f, 1, true);
  frames(1);
  image.crossFadeAlpha(0.6f, 0, true);
  EXPECT_FLOAT_EQ(image.alpha(), 0.6f);
  EXPECT_FALSE(image.isFading());
  // Long enough for the first fade to have finished had it survived: 1.25 s in total against its 1
  // s. Alpha would then be 0.2, not 0.6.
  frames(4);
  EXPECT_FLOAT_EQ(image.alpha(), 0.6f);
}

TEST_F(UiTest, NewFadeReplacesRunningOneFromTheAlphaReached) {
  auto& image = rt.createObject("Fade").addComponent<Image>();
  image.crossFadeAlpha(0, 1, false);
  frames(2);
  ASSERT_FLOAT_EQ(image.alpha(), 0.5f);
  // Starts from the 0.5 already reached and covers the remaining 0.5 in 0.5 s, so one quarter
  // frame gives 0.75 and the next gives 1.
  image.crossFadeAlpha(1, 0.5f, true);
  frames(1);
  EXPECT_FLOAT_EQ(image.alpha(), 0.75f);
  frames(1);
  EXPECT_FLOAT_EQ(image.alpha(), 1);
  EXPECT_FALSE(image.isFading());
}

TEST_F(UiTest, SetAlphaStopsARunningFade) {
  auto& image = rt.createObject("Fade").addComponent<Image>();
  image.crossFadeAlpha(0, 1, false);
  frames(1);
  image.setAlpha(0.9f);
  // A fade still running would overwrite 0.9 in these frames; the value has to survive them.
  frames(2);
  EXPECT_FLOAT_EQ(image.alpha(), 0.9f);
  EXPECT_FALSE(image.isFading());
}

struct TeardownCase {
  const char* name;
  // Ends the image's active life in one particular way while its fade is still running.
  std::function<void(Runtime&, GameObject& parent, Image&)> act;
  bool destroys = false;  // the image goes at the end of the next frame
};

class ImageFadeTeardown : public UiTest, public testing::WithParamInterface<TeardownCase> {};

TEST_P(ImageFadeTeardown, JumpsToTargetAndLeavesNoTask) {
  auto& parent = rt.createObject("Panel");
  auto& image = rt.createObject("Fade", &parent).addComponent<Image>();
  // One frame brings alpha to 0.8125, which is neither the start nor the target, so a jump to 0.25
  // can be told from a fade that merely stopped.
  image.crossFadeAlpha(0.25f, 1, true);
  frames(1);
  ASSERT_TRUE(image.isFading());
  // Taken before the action, because in the destroying cases the plain reference is no longer
  // usable after the frames below, while the handle can be tested.
  Handle<Image> handle(&image);
  GetParam().act(rt, parent, image);
  if (!GetParam().destroys) {
    EXPECT_FLOAT_EQ(image.alpha(), 0.25f);
    EXPECT_FALSE(image.isFading());
  }
  // The fade's frame task must be gone: the sanitizer build catches a dangling one here.
  frames(2);
  // Empty in the destroying cases. In the others the image must still hold the target, which also
  // shows that no fade went on in those two frames.
  if (handle) {
    EXPECT_FLOAT_EQ(image.alpha(), 0.25f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFadeTeardown,
    testing::Values(
        TeardownCase{"ImageDisabled", [](Runtime&, GameObject&, Image& i) { i.setEnabled(false); }},
        TeardownCase{"ParentDeactivated",
                     [](Runtime&, GameObject& p, Image&) { p.setActive(false); }},
        TeardownCase{"DisabledThenEnabled",
                     [](Runtime&, GameObject&, Image& i) {
                       // Disabling finishes the fade at its target, and enabling in the same call
                       // must not bring the fade back.
                       i.setEnabled(false);
                       i.setEnabled(true);
                     }},
        TeardownCase{"ObjectDestroyed",
                     [](Runtime& rt, GameObject&, Image& i) { rt.destroy(&i.gameObject()); }, true},
        TeardownCase{"ComponentDestroyed",
                     [](Runtime& rt, GameObject&, Image& i) { rt.destroy(&i); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, FadeOnInactiveImageSetsAlphaAtOnce) {
  auto& go = rt.createObject("Fade");
  auto& image = go.addComponent<Image>();
  go.setActive(false);
  // An inactive image gets no gradual fade: the two-second duration is ignored and the target is
  // set before the call returns, with no frame run.
  image.crossFadeAlpha(0, 2, true);
  EXPECT_FLOAT_EQ(image.alpha(), 0);
  EXPECT_FALSE(image.isFading());
}

TEST_F(UiTest, FillAmountAndAlphaClampAndRejectNaN) {
  auto& image = rt.createObject("Bar").addComponent<Image>();
  image.setFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
  image.setFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0);
  image.setAlpha(2);
  EXPECT_FLOAT_EQ(image.alpha(), 1);
  Log::get().startCapture();
  // The fill is 0 from the step before, so reading 0 again shows that NaN was not stored. It needs
  // its own check because comparisons with NaN are false and a plain clamp can let it through.
  image.setFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(image.fillAmount(), 0);
  EXPECT_TRUE(Log::get().contains("fill amount that is not a number"));
  // The log is shared by the whole process, so capturing has to end here or it would go on into
  // later tests.
  Log::get().stopCapture();
}

// --- Button ---

TEST_F(UiTest, ListenersChangedDuringAClickTakeEffectNextClick) {
  auto& button = rt.createObject("Btn").addComponent<Button>();
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference: the id is assigned after
  // that listener is added but before the click reads it.
  Button::ListenerId second = 0;
  button.addListener([&] {
    calls.push_back("first");
    button.removeListener(second);
    button.addListener([&] { calls.push_back("added"); });
  });
  second = button.addListener([&] { calls.push_back("second"); });
  EXPECT_TRUE(button.click());
  // The click works through the listeners as they stood when it began, so "second" is still called
  // although it was just removed, and "added" is not called yet.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  // Replaces the whole list: neither "first" nor "added" is heard in the next click.
  button.setListener([&] { calls.push_back("only"); });
  button.click();
  EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
}

TEST_F(UiTest, ListenerMayReplaceItselfOrDestroyTheButton) {
  auto& go = rt.createObject("Btn");
  auto& button = go.addComponent<Button>();
  int replaced = 0;
  // In the first click this listener swaps the list for a single increment and asks for the object
  // to be destroyed; the second listener then brings the count to 1. The second click runs the
  // replacement alone and makes it 2.
  button.setListener([&] {
    // Destroys the function that is running; the click runs a copy.
    button.setListener([&] { ++replaced; });
    rt.destroy(&go);
  });
  button.addListener([&] { ++replaced; });  // still called in this click
  EXPECT_TRUE(button.click());
  EXPECT_EQ(replaced, 1);
  // destroy() takes effect at the end of a frame, and none has run yet, so the button still
  // accepts this click.
  EXPECT_TRUE(button.click());
  EXPECT_EQ(replaced, 2);
  Handle<GameObject> handle(&go);
  frames(1);
  EXPECT_FALSE(handle);
}

struct RefusedCase {
  const char* name;
  std::function<void(GameObject& parent, Button&)> act;
};

class ButtonRefuses : public UiTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(ButtonRefuses, NoClickNoPress) {
  auto& parent = rt.createObject("Panel");
  auto& button = rt.createObject("Btn", &parent).addComponent<Button>();
  int heard = 0;
  button.addListener([&] { ++heard; });
  // Click and press share one counter, so a single check for 0 covers both kinds of listener.
  button.addPressListener([&] { ++heard; });
  GetParam().act(parent, button);
  EXPECT_FALSE(button.click());
  EXPECT_FALSE(button.pointerPress());
  // Refused as well, because the press before it was not accepted and there is nothing to release.
  EXPECT_FALSE(button.pointerRelease());
  EXPECT_EQ(heard, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRefuses,
    testing::Values(
        RefusedCase{"NotInteractable", [](GameObject&, Button& b) { b.setInteractable(false); }},
        RefusedCase{"Disabled", [](GameObject&, Button& b) { b.setEnabled(false); }},
        RefusedCase{"ParentInactive", [](GameObject& p, Button&) { p.setActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ReleaseFollowsPressEvenWhenNoLongerInteractable) {
  auto& button = rt.createObject("Gas").addComponent<Button>();
  std::vector<std::string> calls;
  button.addPressListener([&] { calls.push_back("press"); });
  auto release = button.addReleaseListener([&] { calls.push_back("release"); });
  // A release with no press before it is refused and its listener stays silent.
  EXPECT_FALSE(button.pointerRelease());
  EXPECT_TRUE(button.pointerPress());
  EXPECT_TRUE(button.isPressed());
  // Switched off while held: the release must still get through, or whatever the press started
  // would never be told to stop.
  button.setInteractable(false);
  EXPECT_TRUE(button.pointerRelease());
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
  EXPECT_TRUE(button.removeListener(release));
  // The id went with the first removal, so a repeated removal reports false and changes nothing.
  EXPECT_FALSE(button.removeListener(release));
}

TEST_F(UiTest, AButtonSoundsItsClickOncePerUseWhereContentSays) {
  struct Case {
    const char* name;
    bool hold;       // a hold control: it sounds on the press
    bool ownSource;  // `clickSource` names a source of its own
    bool sound;      // `clickSound` is set
    bool interactable;
    int onCanvas, onOwn;  // plays heard on the canvas's source and on the named one
  };
  const Case cases[] = {
      {"click plays on the nearest source", false, false, true, true, 1, 0},
      {"a hold control sounds on its press", true, false, true, true, 1, 0},
      {"the named source plays it", false, true, true, true, 0, 1},
      {"no click sound: silent", false, false, false, true, 0, 0},
      {"refused: silent", false, false, true, false, 0, 0},
  };
  // Declared outside the loop so that it outlives each local Runtime, whose components keep a
  // pointer to it.
  AudioClip click("Click", 0.08f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A Runtime of its own for each case, so the play counts start at 0.
    Runtime local;
    auto& canvas = local.createObject("Canvas");
    // Sits on the button's parent, which makes it the nearest source when the button names none.
    auto& canvasSource = canvas.addComponent<AudioSource>();
    auto& own = local.createObject("Clicks").addComponent<AudioSource>();
    auto& button = local.createObject("Sprint", &canvas).addComponent<Button>();
    if (c.sound) button.clickSound = &click;
    if (c.ownSource) button.clickSource = &own;
    // An empty press listener is enough to turn the button into a hold control.
    if (c.hold) button.addPressListener([] {});
    button.setInteractable(c.interactable);
    // As a player uses it: press, release, click.
    button.pointerPress();
    button.pointerRelease();
    // For the hold control the press has already sounded, so this click must add nothing: the
    // expected count is 1, not 2.
    button.click();
    EXPECT_EQ(canvasSource.plays(), static_cast<std::uint64_t>(c.onCanvas));
    EXPECT_EQ(own.plays(), static_cast<std::uint64_t>(c.onOwn));
    // The clip is checked just where a play is expected, on the source that should have made it.
    if (c.onCanvas + c.onOwn > 0)
      EXPECT_EQ((c.ownSource ? own : canvasSource).lastPlayedClip(), &click);
  }
}

TEST_F(UiTest, CaptionIsFirstTextAmongDescendantsDepthFirst) {
  auto& go = rt.createObject("Btn");
  auto& button = go.addComponent<Button>();
  go.addComponent<Text>("own text is not the caption");
  // With text on the button's own object and no children yet, there is no caption.
  EXPECT_EQ(button.caption(), nullptr);
  auto& frame = rt.createObject("Frame", &go);
  auto& label = rt.createObject("Label", &frame);
  auto& deep = label.addComponent<Text>("CLAIM");
  rt.createObject("Later", &go).addComponent<Text>("later sibling");
  // An inactive label still counts. It also wins over "later sibling", which is nearer to the
  // button, because Frame's branch is searched to its end first.
  label.setActive(false);
  EXPECT_EQ(button.caption(), &deep);
}

// --- Slider and Scrollbar ---

struct SliderCase {
  const char* name;
  float min, max;
  bool whole;
  float input, expected;
};

class SliderClamp : public UiTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderClamp, ValueStaysInRange) {
  auto& slider = rt.createObject("Bar").addComponent<Slider>();
  const auto& c = GetParam();
  // The minimum is set while the slider still has its starting maximum, so for a moment the range
  // can be upside down; the 50 to 100 case must still end up accepting 75.
  slider.setMinValue(c.min);
  slider.setMaxValue(c.max);
  slider.setWholeNumbers(c.whole);
  // With whole numbers on, 41.6 is stored as 42, and 10.4 becomes 10, which the maximum of 10
  // allows.
  slider.setValue(c.input);
  EXPECT_FLOAT_EQ(slider.value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         testing::Values(SliderCase{"Inside", 0, 1, false, 0.4f, 0.4f},
                                         SliderCase{"AboveMax", 0, 100, false, 250, 100},
                                         SliderCase{"BelowMin", 10, 20, false, 3, 10},
                                         SliderCase{"MinSetAboveOldMax", 50, 100, false, 75, 75},
                                         SliderCase{"WholeRounds", 0, 100, true, 41.6f, 42},
                                         SliderCase{"WholeThenClamped", 0, 10, true, 10.4f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SliderTellsListenersOnlyOfChanges) {
  auto& slider = rt.createObject("Bar").addComponent<Slider>();
  slider.setMaxValue(100);
  std::vector<float> heard;
  slider.addListener([&](float v) { heard.push_back(v); });
  slider.setValue(80);
  slider.setValue(80);
  slider.setValueWithoutNotify(90);
  slider.setMaxValue(50);  // clamps the value: a change
  // The second 80 is no change and 90 is set silently, so neither is heard. Lowering the maximum
  // to 50 then pulls 90 down to 50, which is heard.
  EXPECT_EQ(heard, (std::vector<float>{80, 50}));
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
}

TEST_F(UiTest, ScrollbarClampsValueAndSize) {
  auto& bar = rt.createObject("List").addComponent<Scrollbar>();
  std::vector<float> heard;
  bar.addListener([&](float v) { heard.push_back(v); });
  for (float v : {0.3f, 1.7f, -2.0f, -1.0f}) bar.setValue(v);
  // Changes are judged after clamping: 1.7 becomes 1 and -2 becomes 0, then -1 also becomes 0 and
  // is not reported. Four calls give three notices.
  EXPECT_EQ(heard, (std::vector<float>{0.3f, 1, 0}));
  bar.setSize(3);
  EXPECT_FLOAT_EQ(bar.size(), 1);
}

}  // namespace
}  // namespace engine
