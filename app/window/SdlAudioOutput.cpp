#include "app/window/SdlAudioOutput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/AudioClip.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace app {

namespace {

enum class SoundKind { Burst, Hum, Tone };

bool mentions(const std::string& lower, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

std::uint32_t hashName(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
  close();
}

void SdlAudioOutput::close() {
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
  v.samples = sound(clip);
  v.volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  v.step = std::clamp(std::isfinite(pitch) ? std::fabs(pitch) : 1.0f, 0.05f, 4.0f);
  v.loop = loop;
  v.source = source;
  std::lock_guard lock(mutex_);
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back(std::move(v));
}

void SdlAudioOutput::stop(const void* source) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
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
      float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
      out[i] += v.volume * static_cast<float>(s[at] + (next - s[at]) * frac);
      v.position += v.step;
      if (v.loop && v.position >= size) v.position = std::fmod(v.position, size);
    }
  }
  std::erase_if(
      voices_, [](const Voice& v) { return v.position >= static_cast<double>(v.samples->size()); });
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::vector<float> SdlAudioOutput::synthesize(std::string_view name, float lengthSeconds) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SoundKind kind = SoundKind::Tone;
  if (mentions(lower, {"shot", "shoot", "fire", "gun", "explo", "blast", "bomb", "hit", "crash",
                       "smash", "bullet", "punch", "impact", "damage"}))
    kind = SoundKind::Burst;
  else if (mentions(lower,
                    {"engine", "heli", "motor", "rotor", "car", "music", "loop", "wind", "drive"}))
    kind = SoundKind::Hum;

  float length = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.25f;
  length = std::clamp(length, 0.05f, 4.0f);
  const auto count = static_cast<std::size_t>(length * kSampleRate);
  std::vector<float> out(count);
  const std::uint32_t h = hashName(lower);
  const float base = 220.0f + static_cast<float>(h % 660);
  std::uint32_t noise = h | 1u;
  float lowPass = 0;
  const float fade = std::min(0.01f * kSampleRate, static_cast<float>(count) / 4);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float along = static_cast<float>(i) / static_cast<float>(count);
    float v = 0;
    switch (kind) {
      case SoundKind::Burst: {
        noise = noise * 1664525u + 1013904223u;
        float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        lowPass += (white - lowPass) * 0.25f;
        v = lowPass * std::exp(-5.0f * along) * 0.9f;
        break;
      }
      case SoundKind::Hum: {
        const float f = 55.0f + static_cast<float>(h % 50);
        v = 0.5f * std::sin(2 * engine::kPi * f * t) + 0.25f * std::sin(4 * engine::kPi * f * t) +
            0.1f * std::sin(6 * engine::kPi * f * t);
        v *= 0.6f;
        break;
      }
      case SoundKind::Tone: {
        const float f = base * (1 + 0.5f * along);
        v = std::sin(2 * engine::kPi * f * t) * std::exp(-3.0f * along) * 0.5f;
        break;
      }
    }
    // Short ramps at both ends keep starts and ends free of clicks.
    const float fi = static_cast<float>(i), fo = static_cast<float>(count - 1 - i);
    if (fi < fade) v *= fi / fade;
    if (fo < fade) v *= fo / fade;
    out[i] = v;
  }
  return out;
}

}  // namespace app
