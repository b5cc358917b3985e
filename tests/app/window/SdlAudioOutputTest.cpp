// The window's audio mix, driven without a device: voices with volume, pitch and looping, stop
// by source, the voice limit, and the sounds made from clip names.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/window/SdlAudioOutput.h"
#include "engine/AudioClip.h"

namespace app {
namespace {

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

std::vector<float> mixFrames(SdlAudioOutput& out, int frames) {
  std::vector<float> buffer(static_cast<std::size_t>(frames), 7.0f);
  out.mix(buffer.data(), frames);
  return buffer;
}

constexpr int kRate = SdlAudioOutput::kSampleRate;

TEST(SdlAudioOutputTest, ClipsPlayForTheirLengthAtTheirVolumeAndThenEnd) {
  SdlAudioOutput out;
  engine::AudioClip horn("Horn", 0.5f);
  int source = 0;
  EXPECT_EQ(peak(mixFrames(out, 256)), 0) << "silence overwrites the buffer";

  out.play(horn, 1, 1, false, &source);
  float loud = peak(mixFrames(out, kRate / 10));
  EXPECT_GT(loud, 0.05f);
  mixFrames(out, kRate / 2);
  EXPECT_EQ(out.voiceCount(), 0u) << "a half-second clip has ended after half a second";

  out.play(horn, 0.25f, 1, false, &source);
  EXPECT_NEAR(peak(mixFrames(out, kRate / 10)), loud * 0.25f, loud * 0.01f);
  out.play(horn, 0, 1, false, &source);
  out.stop(&source);
  EXPECT_EQ(out.voiceCount(), 0u);
}

TEST(SdlAudioOutputTest, PitchChangesHowLongAPlayLastsAndLoopsGoOnUntilStopped) {
  SdlAudioOutput out;
  engine::AudioClip rotor("HeliRotor", 0.2f);
  int fast = 0, looping = 0;
  out.play(rotor, 1, 2, false, &fast);
  out.play(rotor, 1, 1, true, &looping);
  mixFrames(out, kRate / 10 + 10);
  EXPECT_EQ(out.voiceCount(), 1u) << "double pitch ends in half the time";
  mixFrames(out, kRate);
  EXPECT_EQ(out.voiceCount(), 1u);
  EXPECT_GT(peak(mixFrames(out, 1000)), 0.01f);
  out.stop(&looping);
  EXPECT_EQ(peak(mixFrames(out, 1000)), 0);
}

TEST(SdlAudioOutputTest, StopEndsOnlyThatSourcesVoicesAndTheOldestGiveWayAtTheLimit) {
  SdlAudioOutput out;
  engine::AudioClip shot("GunShot", 1);
  int a = 0, b = 0;
  out.play(shot, 1, 1, false, &a);
  out.play(shot, 1, 1, false, &b);
  out.play(shot, 1, 1, false, &a);
  out.stop(&a);
  EXPECT_EQ(out.voiceCount(), 1u);
  for (std::size_t i = 0; i < SdlAudioOutput::kMaxVoices + 5; ++i) out.play(shot, 1, 1, false, &a);
  EXPECT_EQ(out.voiceCount(), SdlAudioOutput::kMaxVoices);
  out.stop(&b);
  EXPECT_EQ(out.voiceCount(), SdlAudioOutput::kMaxVoices) << "b's voice was the oldest";
}

TEST(SdlAudioOutputTest, SoundsAreMadeFromNameAndLengthTheSameEveryTime) {
  struct Case {
    const char* name;
    float length;
    std::size_t samples;
  } cases[] = {
      {"Explosion", 1.0f, static_cast<std::size_t>(kRate)},
      {"HelicopterEngine", 2.0f, static_cast<std::size_t>(2 * kRate)},
      {"ButtonClick", 0.0f, static_cast<std::size_t>(kRate / 4)},
      {"Endless", 60.0f, static_cast<std::size_t>(4 * kRate)},
  };
  for (const Case& c : cases) {
    auto s = SdlAudioOutput::synthesize(c.name, c.length);
    EXPECT_EQ(s.size(), c.samples) << c.name;
    EXPECT_GT(peak(s), 0.05f) << c.name;
    EXPECT_LE(peak(s), 1.0f) << c.name;
    EXPECT_EQ(s, SdlAudioOutput::synthesize(c.name, c.length)) << c.name;
  }
  EXPECT_NE(SdlAudioOutput::synthesize("Coin", 0.3f), SdlAudioOutput::synthesize("Gem", 0.3f));
}

}  // namespace
}  // namespace app
