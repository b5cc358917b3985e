/*
 * Makes clip sounds from their names and plays them as mono float voices on an SDL device. `play`
 * takes its samples from a cache filled by `synthesize`, which picks a kind from words in the
 * name, runs that kind's generator and scales the result to a set peak. The voice then joins
 * `voices_`, which SDL's audio thread reads and advances through `callback` and `mix`. `mutex_`
 * guards that list between the threads, while the sample vectors are const and shared, so a voice
 * keeps its own alive. Nothing is heard until `open` succeeds, but `play` and `mix` also work
 * without a device.
 */
#include "app/window/SdlAudioOutput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace app {

namespace {

enum class SoundKind {
  Click,
  Horn,
  Siren,
  Gunshot,
  Hit,
  Crash,
  Explosion,
  Transformation,
  Engine,
  Chime,
  MenuMusic,
  LevelMusic,
  Tone
};

constexpr double kTau = 2 * 3.14159265358979323846;
constexpr float kRate = static_cast<float>(SdlAudioOutput::kSampleRate);

bool mentions(const std::string& lower, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

// FNV-1a. The unsigned product wraps modulo 2^32, and the cast to unsigned char gives bytes above
// 127 the same hash whether plain char is signed or not.
std::uint32_t hashName(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Expects a name already in lower case and matches substrings, not whole words, so the order of
// the tests decides. "car_crash" is a Crash because that rule stands before Engine with its "car";
// "fire_alarm" is a Siren because "alarm" is tried before "fire". Moving a rule changes the sound
// of names that match two of them.
SoundKind kindOf(const std::string& lower) {
  if (mentions(lower, {"music"}))
    return mentions(lower, {"menu"}) ? SoundKind::MenuMusic : SoundKind::LevelMusic;
  struct Rule {
    SoundKind kind;
    std::initializer_list<std::string_view> words;
  };
  const Rule rules[] = {
      {SoundKind::Click, {"click", "tap", "button"}},
      {SoundKind::Horn, {"horn"}},
      {SoundKind::Siren, {"siren", "alarm"}},
      {SoundKind::Explosion, {"explo", "blast", "bomb", "boom"}},
      {SoundKind::Crash, {"crash", "smash", "impact"}},
      {SoundKind::Gunshot, {"shot", "shoot", "gun", "fire", "bullet", "laser"}},
      {SoundKind::Hit, {"hit", "punch", "damage", "thud", "hurt"}},
      {SoundKind::Transformation, {"transform", "servo", "whoosh"}},
      {SoundKind::Engine, {"engine", "motor", "rotor", "heli", "car", "drive"}},
      {SoundKind::Chime, {"pickup", "coin", "cash", "chime"}},
  };
  for (const Rule& r : rules)
    if (mentions(lower, r.words)) return r.kind;
  return SoundKind::Tone;
}

/// How far a voice moves through its samples per output sample at `pitch`.
double stepFor(float pitch) {
  // A negative pitch plays forward at its absolute value, and NaN or infinity counts as 1. The
  // lower bound keeps the step above zero, so a one-shot voice reaches its end and leaves the mix.
  return std::clamp(std::isfinite(pitch) ? std::fabs(pitch) : 1.0f, 0.05f, 4.0f);
}

// Tells `synthesize` which kinds must join end to start and so get no end ramps. Whether a voice
// repeats is a separate matter, set by the `loop` argument of `play`.
bool loops(SoundKind kind) {
  return kind == SoundKind::Engine || kind == SoundKind::MenuMusic || kind == SoundKind::LevelMusic;
}

/// White noise in -1..1 from a seeded generator, the same for the same seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the quotient stays below 1 and the result lies in
    // [-1, 1).
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2 - 1;
  }

 private:
  std::uint32_t state_;
};

/// A one-pole low-pass filter; `a` near 0 keeps only the lowest frequencies.
struct LowPass {
  float value = 0;
  // Moves `value` a fraction `a` of the way to the input: with a = 0.15 and a steady input of 1 it
  // gives 0.15, then 0.2775. The state carries over between calls, so each filtered signal needs
  // its own instance.
  float operator()(float in, float a) { return value += (in - value) * a; }
};

float seconds(std::size_t i) {
  return static_cast<float>(i) / kRate;
}

/// A sine oscillator whose frequency may change from sample to sample.
struct Oscillator {
  double phase = 0;
  float operator()(double hz) {
    // Adding up the phase, instead of computing hz * t, keeps the wave continuous when `hz`
    // changes between samples. One subtraction is enough to wrap it as long as `hz` stays below
    // the sample rate.
    phase += kTau * hz / kRate;
    if (phase > kTau) phase -= kTau;
    return static_cast<float>(std::sin(phase));
  }
};

void click(std::vector<float>& out, Noise& noise) {
  Oscillator tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    out[i] = tone(1800) * std::exp(-t / 0.004f) + 0.35f * noise.next() * std::exp(-t / 0.0015f);
  }
}

void horn(std::vector<float>& out) {
  // Two pitches sounding together, each rich in harmonics, softly clipped like a horn's reed.
  const double low = 370, high = 466;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = seconds(i);
    double v = 0;
    for (int k = 1; k <= 6; ++k)
      v += (std::sin(kTau * low * k * t) + std::sin(kTau * high * k * t)) / k;
    // The harmonics can add up to well over 1; tanh bends such peaks smoothly towards 1 instead of
    // cutting them flat.
    out[i] = static_cast<float>(std::tanh(0.8 * v));
  }
}

void siren(std::vector<float>& out) {
  Oscillator tone;
  const float length = seconds(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A raised cosine going 0, 1, 0 over the clip, so the pitch runs from 650 Hz up to 1150 Hz at
    // the middle and back to 650 Hz.
    const float up = 0.5f - 0.5f * std::cos(static_cast<float>(kTau) * seconds(i) / length);
    const float hz = 650 + 500 * up;
    const float v = tone(hz);
    out[i] = v + 0.3f * v * v * v;
  }
}

void gunshot(std::vector<float>& out, Noise& noise) {
  LowPass body;
  Oscillator thump;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float white = noise.next();
    const float crack = white * std::exp(-t / 0.012f);
    const float boom = body(white, 0.15f) * std::exp(-t / 0.05f) * 2.5f;
    // The thump drops from 200 Hz towards 60 Hz while it fades, under a crack that dies away in a
    // few hundredths of a second.
    const float low = thump(60 + 140 * std::exp(-t / 0.03f)) * std::exp(-t / 0.06f);
    out[i] = 0.9f * crack + 0.6f * boom + 0.5f * low;
  }
}

void hit(std::vector<float>& out, Noise& noise) {
  LowPass dull;
  Oscillator thud;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    out[i] = thud(70 + 110 * std::exp(-t / 0.02f)) * std::exp(-t / 0.045f) +
             2.0f * dull(noise.next(), 0.08f) * std::exp(-t / 0.015f);
  }
}

void crash(std::vector<float>& out, Noise& noise) {
  LowPass low, band;
  Oscillator thud;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float white = noise.next();
    // Taking the low-passed noise away from the noise itself leaves the high frequencies. `low`
    // filters the same `white` sample, so both layers come from one burst.
    const float bright = white - band(white, 0.3f);
    out[i] = 0.6f * bright * std::exp(-t / 0.12f) +
             2.0f * low(white, 0.05f) * std::exp(-t / 0.08f) +
             0.8f * thud(80 - 30 * std::min(t / 0.2f, 1.0f)) * std::exp(-t / 0.08f);
  }
}

void explosion(std::vector<float>& out, Noise& noise) {
  LowPass a, b;
  Oscillator sub;
  const float length = seconds(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float along = t / length;
    const float white = noise.next();
    const float attack = std::min(t / 0.008f, 1.0f);
    // Two low-passes in series leave little of the noise, hence the large gain. This decay follows
    // the clip's length, not the clock: it is down to exp(-3.2), about 0.04, at the end of a short
    // or a long clip alike.
    const float rumble = b(a(white, 0.02f), 0.05f) * 14 * std::exp(-3.2f * along);
    const float crack = 0.5f * white * std::exp(-t / 0.02f);
    const float deep = 0.6f * sub(50 * (1 - 0.4f * along)) * std::exp(-t / 0.4f);
    // The 8 ms attack softens only the rumble and the deep tone; the crack stays outside it so
    // that the blast starts sharply.
    out[i] = attack * (rumble + deep) + crack;
  }
}

void transformation(std::vector<float>& out, Noise& noise) {
  LowPass air;
  double phase = 0;
  const float length = seconds(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float along = t / length;
    const float swell = std::sin(static_cast<float>(kTau / 2) * along);
    // The whoosh opens and closes its filter with the swell; the servo climbs two octaves.
    const float whoosh = air(noise.next(), 0.02f + 0.4f * swell) * swell * 1.5f;
    // Climbs from 180 Hz to 720 Hz, as 4^along goes from 1 to 4, with a 3% wobble 12 times a
    // second.
    const double hz = 180 * std::pow(4.0, along) * (1 + 0.03 * std::sin(kTau * 12 * t));
    // Counted in cycles, not radians, so the fractional part alone gives the sawtooth.
    phase += hz / kRate;
    const auto saw = static_cast<float>(2 * (phase - std::floor(phase)) - 1);
    out[i] = whoosh + 0.35f * saw * std::pow(swell, 0.5f);
  }
}

void engineHum(std::vector<float>& out) {
  // Whole numbers of cycles over the clip, so the end runs on into the start.
  const double length = seconds(out.size());
  // The factor 2 makes the count even, because the first sine in the loop runs at f0 / 2 and must
  // also complete whole cycles. For a 1 s clip, 27.5 rounds to 28, giving 56 cycles, f0 = 56 Hz,
  // 28 cycles of the half-frequency sine and a pulse of 14 Hz.
  const double cycles = 2 * std::max(1.0, std::round(27.5 * length));
  const double f0 = cycles / length;
  const double pulse = std::max(1.0, std::round(13.75 * length)) / length;
  const double levels[] = {1, 0.6, 0.45, 0.3, 0.2, 0.12};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = seconds(i);
    double v = 0.3 * std::sin(kTau * f0 / 2 * t);
    for (int k = 1; k <= 6; ++k) v += levels[k - 1] * std::sin(kTau * f0 * k * t + 0.7 * k);
    v *= 0.75 + 0.25 * std::sin(kTau * pulse * t);
    out[i] = static_cast<float>(v);
  }
}

float midiHz(int note) {
  // Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880 Hz and 57 gives 220 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

/// Adds one note (sine with `bright` of its second and third harmonics) that starts and ends
/// silent within [start, start + length).
void addNote(std::vector<float>& out, float start, float length, float hz, float level,
             float bright, float decay) {
  // Samples are added to what `out` already holds, so notes may overlap. A note running past the
  // end of the buffer is cut there, without its release. `decay` is the time in seconds to fall to
  // 1/e and must be above zero.
  const auto from = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  const float release = std::min(0.02f, length / 4);
  // The sine turns by a fixed angle each sample and the decay shrinks by a fixed factor: no
  // trigonometry or exponentials per sample (a music loop holds thousands of notes).
  const double turn = kTau * hz / kRate;
  const double cosTurn = std::cos(turn), sinTurn = std::sin(turn);
  const double shrink = std::exp(-1.0 / (decay * kRate));
  double x = 1, y = 0, fall = 1;
  for (std::size_t j = 0; j < count && from + j < out.size(); ++j) {
    const float t = seconds(j);
    double env = std::min(t / 0.005f, 1.0f) * fall;
    if (length - t < release) env *= (length - t) / release;
    // sin w = y, sin 2w = 2 y x, sin 3w = y (3 - 4 y^2).
    const double v = y + bright * (0.5 * 2 * y * x + 0.25 * y * (3 - 4 * y * y));
    out[from + j] += static_cast<float>(level * env * v);
    // Turns the point (x, y) by one sample's angle. `nx` holds the new x until y has been worked
    // out from the old one; assigning x first would distort the rotation.
    const double nx = x * cosTurn - y * sinTurn;
    y = x * sinTurn + y * cosTurn;
    x = nx;
    fall *= shrink;
  }
}

void music(std::vector<float>& out, Noise& noise, bool menu) {
  // Four chords, one per bar (menu) or two bars each (level); the bars are stretched so the
  // loop holds a whole number of them.
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int levelOrder[4] = {1, 2, 0, 3};
  const float length = seconds(out.size());
  const float wanted = menu ? 4.0f : 2.0f;
  // Rounds to whole groups of four bars, at least one group. A 10 s menu loop gives 10 / 16,
  // rounded to 1, so 4 bars of 2.5 s; a 12 s level loop gives 12 / 8 = 1.5, rounded to 2, so 8
  // bars of 1.5 s.
  const int bars = 4 * std::max(1, static_cast<int>(std::lround(length / (4 * wanted))));
  const float bar = length / static_cast<float>(bars);
  for (int b = 0; b < bars; ++b) {
    const int chord = menu ? b % 4 : levelOrder[(b / 2) % 4];
    const auto& c = chords[chord];
    const int tones[4] = {c[0], c[1], c[2], c[0] + 12};
    const float at = bar * static_cast<float>(b);
    if (menu) {
      // Indices into `tones`: up the chord to the octave and back down, one note per eighth of the
      // bar and an octave above the written chord.
      const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
      const float step = bar / 8;
      for (int k = 0; k < 8; ++k)
        addNote(out, at + step * static_cast<float>(k), step, midiHz(tones[pattern[k]] + 12), 0.22f,
                0.4f, step * 0.7f);
      for (int half = 0; half < 2; ++half)
        addNote(out, at + bar / 2 * static_cast<float>(half), bar / 2, midiHz(c[0] - 24), 0.4f,
                0.3f, bar * 0.4f);
      for (int tone : c) addNote(out, at, bar, midiHz(tone), 0.06f, 0, bar);
    } else {
      const float step = bar / 16;
      for (int k = 0; k < 16; ++k)
        addNote(out, at + step * static_cast<float>(k), step, midiHz(tones[k % 4]), 0.16f, 1.0f,
                step * 0.5f);
      const float eighth = bar / 8;
      for (int k = 0; k < 8; ++k)
        addNote(out, at + eighth * static_cast<float>(k), eighth,
                midiHz(c[0] - (k % 2 == 0 ? 24 : 12)), 0.35f, 0.8f, eighth * 0.6f);
      // A soft tick on each off-beat.
      for (int k = 1; k < 8; k += 2) {
        // The tick is 15 ms of noise fading in a straight line to zero; it is written straight
        // into the buffer, so it needs its own check against the end.
        const auto from = static_cast<std::size_t>((at + eighth * static_cast<float>(k)) * kRate);
        for (std::size_t j = 0; j < static_cast<std::size_t>(0.015f * kRate); ++j)
          if (from + j < out.size())
            out[from + j] += 0.08f * noise.next() * (1 - seconds(j) / 0.015f);
      }
    }
  }
}

void tone(std::vector<float>& out, std::uint32_t h) {
  // The name's hash sets the pitch, from 220 to 879 Hz, so unrecognised names tend to differ by
  // ear. The note glides up by half its frequency as it fades.
  const float base = 220.0f + static_cast<float>(h % 660);
  Oscillator osc;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(out.size());
    out[i] = osc(base * (1 + 0.5f * along)) * std::exp(-3.0f * along);
  }
}

/// The loudest sample each kind is scaled to: music stays quiet under the effects.
float peakLevel(SoundKind kind) {
  switch (kind) {
    case SoundKind::Gunshot:
    case SoundKind::Explosion:
      return 0.9f;
    case SoundKind::Hit:
    case SoundKind::Crash:
      return 0.8f;
    case SoundKind::Click:
      return 0.6f;
    case SoundKind::Engine:
      return 0.4f;
    case SoundKind::MenuMusic:
    case SoundKind::LevelMusic:
      return 0.3f;
    default:
      return 0.5f;
  }
}

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
  close();
}

void SdlAudioOutput::close() {
  // The device is closed before `mutex_` is taken: SDL waits here for a running callback, and that
  // callback needs the mutex in `mix`, so holding it would deadlock. With `device_` back at 0, a
  // second call, such as the destructor's, only clears the voices.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  std::lock_guard lock(mutex_);
  voices_.clear();
}

bool SdlAudioOutput::open() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Allowing no changes (the final 0) makes SDL convert to whatever the hardware uses, so
  // `callback` can rely on mono floats at `kSampleRate`. The device opens paused and calls back
  // only once unpaused below.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine::log(std::string("Window: no audio device (") + SDL_GetError() + "); sound is off");
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->mix(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(sizeof(float)));
}

SdlAudioOutput::Samples SdlAudioOutput::sound(const engine::AudioClip& clip) {
  // The length enters the key in whole milliseconds, so a 0.25 s clip named "horn" is stored as
  // "horn|250". Clips with the same name whose lengths round alike share the samples made for the
  // first.
  std::string key = clip.name() + "|" + std::to_string(std::lround(clip.length() * 1000));
  auto it = sounds_.find(key);
  if (it != sounds_.end()) return it->second;
  auto made = std::make_shared<const std::vector<float>>(synthesize(clip.name(), clip.length()));
  sounds_.emplace(std::move(key), made);
  return made;
}

void SdlAudioOutput::play(const engine::AudioClip& clip, float volume, float pitch, bool loop,
                          const void* source) {
  Voice v;
  // Synthesis can take a while, so it happens before the lock, where it cannot hold up the audio
  // thread. `sounds_` is not covered by `mutex_`; calls to `play` must therefore not overlap each
  // other.
  v.samples = sound(clip);
  v.volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  v.step = stepFor(pitch);
  v.loop = loop;
  v.source = source;
  std::lock_guard lock(mutex_);
  // New voices go to the back and erasing keeps the order, so the first match is the oldest.
  // Dropping one before adding one keeps the count within `kMaxVoices`.
  if (voices_.size() >= kMaxVoices) {
    // The oldest one-shot gives way; loops (music, engines) only when nothing else sounds.
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
  }
  voices_.push_back(std::move(v));
}

void SdlAudioOutput::stop(const void* source) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

void SdlAudioOutput::changePitch(const void* source, float pitch) {
  const double step = stepFor(pitch);
  std::lock_guard lock(mutex_);
  // Only the step changes; each voice carries on from its current position, so an engine can
  // change speed without starting again.
  for (Voice& v : voices_)
    if (v.source == source) v.step = step;
}

std::size_t SdlAudioOutput::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void SdlAudioOutput::mix(float* out, int frames) {
  std::fill(out, out + std::max(frames, 0), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    const double size = static_cast<double>(s.size());
    for (int i = 0; i < frames && v.position < size; ++i) {
      auto at = static_cast<std::size_t>(v.position);
      double frac = v.position - static_cast<double>(at);
      // Blends linearly between neighbouring samples: at position 2.25, with 0.4 and 0.8 around
      // it, the result is 0.5. After the last sample a loop blends into its first one and a
      // one-shot into silence.
      float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
      out[i] += v.volume * static_cast<float>(s[at] + (next - s[at]) * frac);
      v.position += v.step;
      // Keeps the overshoot instead of restarting at 0: with 100 samples and a step of 2, position
      // 99 goes to 101 and then 1, so the loop keeps its timing.
      if (v.loop && v.position >= size) v.position = std::fmod(v.position, size);
    }
  }
  std::erase_if(
      voices_, [](const Voice& v) { return v.position >= static_cast<double>(v.samples->size()); });
  // Clipping waits until all voices are summed, since several loud ones together can exceed the
  // range even though each stays within it.
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::vector<float> SdlAudioOutput::synthesize(std::string_view name, float lengthSeconds) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const SoundKind kind = kindOf(lower);
  const bool isMusic = kind == SoundKind::MenuMusic || kind == SoundKind::LevelMusic;

  // Zero, negative and non-finite lengths become 0.25 s. The lower clamp also keeps the buffer
  // from being empty, which the divisions by its length in the generators rely on.
  float length = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.25f;
  length = std::clamp(length, 0.05f, isMusic ? kMaxMusicSeconds : kMaxSoundSeconds);
  std::vector<float> out(static_cast<std::size_t>(length * kSampleRate));
  // Hashing the lowered name gives names differing only in case the same noise and pitch, and
  // seeding from it makes the result repeatable.
  const std::uint32_t h = hashName(lower);
  Noise noise(h);
  switch (kind) {
    case SoundKind::Click:
      click(out, noise);
      break;
    case SoundKind::Horn:
      horn(out);
      break;
    case SoundKind::Siren:
      siren(out);
      break;
    case SoundKind::Gunshot:
      gunshot(out, noise);
      break;
    case SoundKind::Hit:
      hit(out, noise);
      break;
    case SoundKind::Crash:
      crash(out, noise);
      break;
    case SoundKind::Explosion:
      explosion(out, noise);
      break;
    case SoundKind::Transformation:
      transformation(out, noise);
      break;
    case SoundKind::Engine:
      engineHum(out);
      break;
    case SoundKind::Chime:
      addNote(out, 0, length, 988, 1, 0.4f, 0.12f);
      // The second note enters while the first still rings. Its full length runs past the buffer,
      // where `addNote` stops, and the closing ramp below brings the cut end to silence.
      addNote(out, std::min(0.07f, length / 3), length, 1319, 1, 0.4f, 0.14f);
      break;
    case SoundKind::MenuMusic:
      music(out, noise, true);
      break;
    case SoundKind::LevelMusic:
      music(out, noise, false);
      break;
    case SoundKind::Tone:
      tone(out, h);
      break;
  }

  if (!loops(kind)) {
    // Short ramps at both ends keep starts and ends free of clicks.
    const float fade = std::min(0.005f * kSampleRate, static_cast<float>(out.size()) / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float fi = static_cast<float>(i), fo = static_cast<float>(out.size() - 1 - i);
      if (fi < fade) out[i] *= fi / fade;
      if (fo < fade) out[i] *= fo / fade;
    }
  }
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // Scaling follows the ramps so that the final peak is exactly the kind's level. An all-zero
  // buffer is left alone, as there is no peak to divide by.
  if (peak > 0) {
    const float scale = peakLevel(kind) / peak;
    for (float& v : out) v *= scale;
  }
  return out;
}

}  // namespace app
