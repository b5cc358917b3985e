// Audio sources: which requests are heard, what reaches the output, and how long a play lasts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

/// Records what the sources send to the speakers.
class RecordingOutput : public AudioOutput {
 public:
  // std::to_string prints six decimals, so cutting to four characters turns 0.25f, printed as
  // "0.250000", into "0.25". The unnamed float parameter is not recorded.
  void play(const AudioClip& clip, float volume, float, bool loop, const void* source) override {
    events.push_back("play " + clip.name() + " " + std::to_string(volume).substr(0, 4) +
                     (loop ? " loop" : ""));
    lastSource = source;
  }
  void stop(const void* source) override {
    events.push_back("stop");
    lastSource = source;
  }
  void changePitch(const void* source, float pitch) override {
    events.push_back("pitch " + std::to_string(pitch).substr(0, 4));
    lastSource = source;
  }
  std::vector<std::string> events;
  const void* lastSource = nullptr;
};

class AudioSourceTest : public testing::Test {
 protected:
  // The output is set on the class, not on one source, so it outlasts a test. The destructor
  // clears it before the members go, or sources would keep a pointer to a dead recorder.
  AudioSourceTest() { AudioSource::setOutput(&output); }
  ~AudioSourceTest() override { AudioSource::setOutput(nullptr); }

  RecordingOutput output;
  // Declared before the runtime and so destroyed after it: sources hold the clip by address, and
  // it must outlive them.
  AudioClip impact{"impact", 1.0f};
  Runtime rt;
};

struct HeardCase {
  const char* name;
  // Runs once the clip is set and before the two requests, so it decides only the state in which
  // they arrive.
  std::function<void(GameObject& parent, AudioSource&)> setUp;
  // Volume 0 still counts as heard, while mute does not.
  bool heard;
};

class AudioSourceHeard : public AudioSourceTest, public testing::WithParamInterface<HeardCase> {};

// One play() and one playOneShot() make two requests in each case. A refused request is still
// counted, but sends nothing to the output and leaves lastPlayedClip() null.
TEST_P(AudioSourceHeard, CountsEveryRequestAndThePlaysHeard) {
  auto& parent = rt.createObject("Menu");
  auto& source = rt.createObject("Speaker", &parent).addComponent<AudioSource>();
  source.setClip(&impact);
  GetParam().setUp(parent, source);
  source.play();
  source.playOneShot(impact);
  EXPECT_EQ(source.requests(), 2u);
  EXPECT_EQ(source.plays(), GetParam().heard ? 2u : 0u);
  EXPECT_EQ(output.events.size(), GetParam().heard ? 2u : 0u);
  EXPECT_EQ(source.lastPlayedClip(), GetParam().heard ? &impact : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceHeard,
    testing::Values(
        HeardCase{"Enabled", [](GameObject&, AudioSource&) {}, true},
        HeardCase{"Disabled", [](GameObject&, AudioSource& s) { s.setEnabled(false); }, false},
        HeardCase{"ObjectInactive",
                  [](GameObject&, AudioSource& s) { s.gameObject().setActive(false); }, false},
        HeardCase{"ParentInactive", [](GameObject& p, AudioSource&) { p.setActive(false); }, false},
        HeardCase{"Muted", [](GameObject&, AudioSource& s) { s.setMute(true); }, false},
        HeardCase{"SilentVolumeStillHeard", [](GameObject&, AudioSource& s) { s.setVolume(0); },
                  true},
        HeardCase{"ReenabledAfterDisable",
                  [](GameObject&, AudioSource& s) {
                    s.setEnabled(false);
                    s.setEnabled(true);
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayWithoutClipIsRequestedNotHeard) {
  auto& source = rt.createObject("Speaker").addComponent<AudioSource>();
  source.play();
  EXPECT_EQ(source.requests(), 1u);
  EXPECT_EQ(source.plays(), 0u);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotScalesVolumeAndPlayLoops) {
  auto& source = rt.createObject("Speaker").addComponent<AudioSource>();
  source.setVolume(0.5f);
  source.playOneShot(impact, 0.5f);
  // The clip and the loop flag are set after the one-shot, which carries its own clip. The
  // one-shot gives 0.5 * 0.5 = 0.25 without a loop; play() then uses the source's volume alone,
  // 0.50.
  source.setClip(&impact);
  source.setLoop(true);
  source.play();
  EXPECT_EQ(output.events, (std::vector<std::string>{"play impact 0.25", "play impact 0.50 loop"}));
  EXPECT_EQ(output.lastSource, &source);
}

TEST_F(AudioSourceTest, PlayingLastsTheClipLengthInUnscaledTime) {
  auto& source = rt.createObject("Speaker").addComponent<AudioSource>();
  source.setClip(&impact);
  // Scaled time stands still at 0, so only unscaled time can end the play. Three frames make 0.75
  // s of the 1 s clip; the fourth reaches 1.0 exactly, as 0.25 has no rounding error.
  rt.setTimeScale(0);
  source.play();
  rt.runFrame(0.25f);
  rt.runFrame(0.25f);
  rt.runFrame(0.25f);
  EXPECT_TRUE(source.isPlaying());
  rt.runFrame(0.25f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilDisabled) {
  auto& source = rt.createObject("Music").addComponent<AudioSource>();
  source.setClip(&impact);
  source.setLoop(true);
  source.play();
  // 12 * 0.25 = 3 s, three times the clip's length.
  for (int i = 0; i < 12; ++i) rt.runFrame(0.25f);
  EXPECT_TRUE(source.isPlaying());
  // Drops the recorded play, so that the comparison below sees only what disabling sends.
  output.events.clear();
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(output.events, (std::vector<std::string>{"stop"}));
}

TEST_F(AudioSourceTest, PlayOnEnablePlaysEachTimeItIsEnabled) {
  auto& go = rt.createObject("Music");
  // Inactive during set-up, so that the first enabling finds the clip and the flag in place.
  // Activation gives one play and the later off and on a second.
  go.setActive(false);
  auto& source = go.addComponent<AudioSource>();
  source.setClip(&impact);
  source.setPlayOnEnable(true);
  go.setActive(true);
  source.setEnabled(false);
  source.setEnabled(true);
  EXPECT_EQ(source.plays(), 2u);
}

TEST_F(AudioSourceTest, APitchChangeReachesWhatTheSourceHasSounded) {
  auto& source = rt.createObject("Engine").addComponent<AudioSource>();
  source.setClip(&impact);
  source.setPitch(1.5f);
  EXPECT_TRUE(output.events.empty()) << "nothing sounds yet";
  source.setLoop(true);
  source.play();
  source.setPitch(2);
  // The same value again must send nothing: one pitch event is expected for the two calls.
  source.setPitch(2);
  EXPECT_EQ(output.events, (std::vector<std::string>{"play impact 1.00 loop", "pitch 2.00"}));
  EXPECT_EQ(output.lastSource, &source);
}

}  // namespace
}  // namespace engine
