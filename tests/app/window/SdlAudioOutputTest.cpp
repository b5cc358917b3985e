// The window's audio mix, driven without a device: voices with volume, pitch and looping, stop
// by source, pitch changes while playing, the voice limit, and the sounds made from clip names:
// each of the game's clips sounds as its kind (bursts decay, held tones hold, loops join up,
// music stays quiet) and the kinds differ in character.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/window/SdlAudioOutput.h"
#include "engine/audio/AudioClip.h"

namespace app {
namespace {

// Uses the absolute value so that negative swings count too; an empty buffer gives 0.
float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// The buffer starts at 7, so a mix that added to it or left samples unwritten would show up as a
// huge peak. Mixing is also what moves time on, so tests call this and drop the result just to let
// voices play.
std::vector<float> mixFrames(SdlAudioOutput& out, int frames) {
  std::vector<float> buffer(static_cast<std::size_t>(frames), 7.0f);
  out.mix(buffer.data(), frames);
  return buffer;
}

// Frames in one second, so kRate / 10 mixes a tenth of a second.
constexpr int kRate = SdlAudioOutput::kSampleRate;

/// Root mean square of the samples between two shares (0..1) of the sound.
float rms(const std::vector<float>& s, double from, double to) {
  // Shares let one check fit clips of different lengths: 0.9 to 1 is the last tenth of any of
  // them. A share of 1 gives the size itself, which the loop stops short of. An empty span returns
  // 0 rather than dividing by zero.
  auto a = static_cast<std::size_t>(from * static_cast<double>(s.size()));
  auto b = static_cast<std::size_t>(to * static_cast<double>(s.size()));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += s[i] * s[i];
  return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

/// Zero crossings per second between two times (seconds): high for noise and high tones.
float crossingsPerSecond(const std::vector<float>& s, float from, float to) {
  // The end is clipped to the clip, and the count is divided by the span really examined, so
  // asking beyond the end does not lower the rate. A plain tone crosses twice per cycle: 440 Hz
  // gives about 880.
  auto a = static_cast<std::size_t>(from * kRate);
  auto b = std::min(static_cast<std::size_t>(to * kRate), s.size());
  int n = 0;
  for (std::size_t i = a + 1; i < b; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  return b > a ? static_cast<float>(n) * kRate / static_cast<float>(b - a) : 0.0f;
}

TEST(SdlAudioOutputTest, ClipsPlayForTheirLengthAtTheirVolumeAndThenEnd) {
  SdlAudioOutput out;
  engine::AudioClip horn("Horn", 0.5f);
  // Only the address identifies a source to play and stop; the value is not used.
  int source = 0;
  EXPECT_EQ(peak(mixFrames(out, 256)), 0) << "silence overwrites the buffer";

  out.play(horn, 1, 1, false, &source);
  float loud = peak(mixFrames(out, kRate / 10));
  EXPECT_GT(loud, 0.05f);
  // With the tenth already mixed this makes 0.6 seconds, past the clip's 0.5. The voice must be
  // gone before the next play, or its sound would add to the quarter-volume measurement.
  mixFrames(out, kRate / 2);
  EXPECT_EQ(out.voiceCount(), 0u) << "a half-second clip has ended after half a second";

  out.play(horn, 0.25f, 1, false, &source);
  // Measures the same opening tenth as the full-volume play, so the peaks should differ only by
  // the volume factor.
  EXPECT_NEAR(peak(mixFrames(out, kRate / 10)), loud * 0.25f, loud * 0.01f);
  out.play(horn, 0, 1, false, &source);
  // The quarter-volume play is still sounding under the same source, so one stop has to end it
  // along with the zero-volume play.
  out.stop(&source);
  EXPECT_EQ(out.voiceCount(), 0u);
}

TEST(SdlAudioOutputTest, PitchChangesHowLongAPlayLastsAndLoopsGoOnUntilStopped) {
  SdlAudioOutput out;
  engine::AudioClip rotor("HeliRotor", 0.2f);
  int fast = 0, looping = 0;
  out.play(rotor, 1, 2, false, &fast);
  out.play(rotor, 1, 1, true, &looping);
  // At pitch 2 the 0.2 second clip lasts 0.1 seconds, which is kRate / 10 frames; the ten extra
  // frames allow for rounding at the end. The looping play is only halfway through its first pass
  // by then.
  mixFrames(out, kRate / 10 + 10);
  EXPECT_EQ(out.voiceCount(), 1u) << "double pitch ends in half the time";
  // A full second is five lengths of the clip, so the voice has wrapped several times and must
  // still be there.
  mixFrames(out, kRate);
  EXPECT_EQ(out.voiceCount(), 1u);
  EXPECT_GT(peak(mixFrames(out, 1000)), 0.01f);
  out.stop(&looping);
  EXPECT_EQ(peak(mixFrames(out, 1000)), 0);
}

TEST(SdlAudioOutputTest, APitchChangeReachesOnlyThatSourcesPlayingVoices) {
  SdlAudioOutput out;
  engine::AudioClip engine("Engine", 1);
  int revving = 0, idling = 0;
  out.play(engine, 1, 1, false, &revving);
  out.play(engine, 1, 1, false, &idling);
  mixFrames(out, kRate / 2);
  // Half of the one-second clip is left. At double speed it takes a quarter second, while the
  // idling voice reaches only about 0.75 and ends in the last quarter mixed below.
  out.changePitch(&revving, 2);
  mixFrames(out, kRate / 4 + 10);
  EXPECT_EQ(out.voiceCount(), 1u) << "the rest of the revving play went at double speed";
  mixFrames(out, kRate / 4);
  EXPECT_EQ(out.voiceCount(), 0u);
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
  // Five plays beyond the limit push out the oldest voices, b's first. Stopping b afterwards
  // therefore changes nothing.
  for (std::size_t i = 0; i < SdlAudioOutput::kMaxVoices + 5; ++i) out.play(shot, 1, 1, false, &a);
  EXPECT_EQ(out.voiceCount(), SdlAudioOutput::kMaxVoices);
  out.stop(&b);
  EXPECT_EQ(out.voiceCount(), SdlAudioOutput::kMaxVoices) << "b's voice was the oldest";

  // Music playing under a burst of shots keeps playing.
  int music = 0;
  engine::AudioClip song("LevelMusic", 2);
  // Clears the shots so that the music starts first and is the oldest voice. Unlike b's shot
  // above, this looping voice must survive the same flood of plays.
  out.stop(&a);
  out.play(song, 1, 1, true, &music);
  for (std::size_t i = 0; i < SdlAudioOutput::kMaxVoices + 5; ++i) out.play(shot, 1, 1, false, &a);
  out.stop(&a);
  EXPECT_EQ(out.voiceCount(), 1u) << "the music's voice";
}

// A zero length falls back to a quarter second and a very long one is cut to four seconds; lengths
// between are kept. Comparing two results for exact equality rules out randomness that differs
// from call to call.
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
  // Both have the same length, so the vectors can differ only in their samples, which makes the
  // name the cause.
  EXPECT_NE(SdlAudioOutput::synthesize("Coin", 0.3f), SdlAudioOutput::synthesize("Gem", 0.3f));
}

// The loudness pattern expected over a clip's length; it selects the checks in the switch below.
enum class Shape { Burst, Held, Swell, Loop, Music };

TEST(SdlAudioOutputTest, TheGamesClipsSoundAsTheirKind) {
  struct Case {
    const char* name;
    float length;
    Shape shape;
  } cases[] = {
      {"Click", 0.08f, Shape::Burst},
      {"Gunshot", 0.25f, Shape::Burst},
      {"Hit", 0.2f, Shape::Burst},
      {"Explosion", 1.2f, Shape::Burst},
      {"ImpactCrash", 0.6f, Shape::Burst},
      {"Pickup", 0.35f, Shape::Burst},
      {"Horn", 0.9f, Shape::Held},
      {"Siren", 2.0f, Shape::Held},
      {"Transformation", 1.0f, Shape::Swell},
      {"Engine", 1.5f, Shape::Loop},
      {"MenuMusic", 16.0f, Shape::Music},
      {"LevelMusic", 16.0f, Shape::Music},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = SdlAudioOutput::synthesize(c.name, c.length);
    // The 16 second music clips must come out whole, so the four-second cut seen with "Endless"
    // does not apply to them.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(c.length * kRate));
    EXPECT_GT(peak(s), 0.05f) << "not silent";
    EXPECT_LE(peak(s), 1.0f);
    // The largest jump between neighbouring samples inside the clip, used as the yardstick for the
    // jump from a loop's end back to its start.
    float biggestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
    switch (c.shape) {
      case Shape::Burst:
        EXPECT_GT(rms(s, 0, 0.1), 4 * rms(s, 0.9, 1)) << "a burst dies away";
        break;
      case Shape::Held:
        // The first 5 percent is skipped so that the attack does not count, and the middle is
        // compared with what follows it.
        EXPECT_GT(rms(s, 0.45, 0.55), 0.7f * rms(s, 0.05, 0.15)) << "a held tone holds";
        EXPECT_LT(std::fabs(s.back()), 0.01f) << "and ends without a click";
        break;
      case Shape::Swell:
        EXPECT_GT(rms(s, 0.4, 0.6), 3 * rms(s, 0, 0.1)) << "swells up";
        EXPECT_GT(rms(s, 0.4, 0.6), 3 * rms(s, 0.9, 1)) << "and dies away";
        break;
      case Shape::Loop:
        // The last 2 percent must keep most of the average loudness; a fade there would be heard
        // as a dip on each pass.
        EXPECT_GT(rms(s, 0.98, 1), 0.7f * rms(s, 0, 1)) << "no fade before the loop point";
        EXPECT_LE(std::fabs(s.back() - s.front()), 2 * biggestStep)
            << "the end runs into the start";
        break;
      case Shape::Music:
        EXPECT_LE(peak(s), 0.35f) << "music stays under the effects";
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f) << "the loop joins at silence";
        // Checked by quarters because one figure for the whole clip could hide a long silence.
        // Steps of 0.25 are exact in binary, so the last span ends exactly at 1.
        for (int quarter = 0; quarter < 4; ++quarter) {
          const double q = 0.25 * quarter;
          EXPECT_GT(rms(s, q, q + 0.25), 0.03f) << "plays all through, quarter " << q;
        }
        break;
    }
  }
}

// Crossing rates stand in for pitch and noisiness: below 800 a second corresponds to a tone under
// about 400 Hz, while 6000 corresponds to about 3000 Hz.
TEST(SdlAudioOutputTest, TheKindsDifferInCharacter) {
  auto make = [](const char* name, float length) {
    return SdlAudioOutput::synthesize(name, length);
  };
  auto shot = make("Gunshot", 0.25f), hit = make("Hit", 0.2f), boom = make("Explosion", 1.2f);
  auto siren = make("Siren", 2), chime = make("Pickup", 0.35f), engine = make("Engine", 1.5f);
  auto horn = make("Horn", 0.9f);
  EXPECT_GT(crossingsPerSecond(shot, 0, 0.03f), 6000) << "a gunshot starts as a noise crack";
  EXPECT_LT(crossingsPerSecond(hit, 0, 0.1f), 800) << "a hit is a low thud";
  EXPECT_LT(crossingsPerSecond(boom, 0.1f, 1.2f), 800) << "an explosion rumbles low";
  // The two-second siren is measured around its middle and compared with its start here and its
  // end below, so it must go up and come down again.
  EXPECT_GT(crossingsPerSecond(siren, 0.9f, 1.1f), 1.5f * crossingsPerSecond(siren, 0, 0.2f))
      << "a siren rises";
  EXPECT_GT(crossingsPerSecond(siren, 0.9f, 1.1f), 1.5f * crossingsPerSecond(siren, 1.8f, 2))
      << "and falls";
  EXPECT_GT(crossingsPerSecond(chime, 0.2f, 0.35f), crossingsPerSecond(chime, 0, 0.06f))
      << "a chime steps up";
  EXPECT_LT(crossingsPerSecond(engine, 0, 1.5f), 300) << "an engine hums low";
  EXPECT_GT(crossingsPerSecond(horn, 0, 0.9f), 700) << "a horn sounds higher than a hum";

  const char* names[] = {"Click",  "Horn",      "Siren",          "Gunshot",
                         "Hit",    "Explosion", "Transformation", "Engine",
                         "Pickup", "MenuMusic", "LevelMusic"};
  std::vector<std::vector<float>> made;
  // One length for all makes the vectors equally long, so a difference between any pair has to lie
  // in the samples.
  for (const char* n : names) made.push_back(make(n, 1));
  for (std::size_t i = 0; i < made.size(); ++i)
    for (std::size_t j = i + 1; j < made.size(); ++j)
      EXPECT_NE(made[i], made[j]) << names[i] << " and " << names[j];
}

}  // namespace
}  // namespace app
