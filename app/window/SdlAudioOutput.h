#pragma once
// The audio output of the window front end: plays the clips audio sources ask for through SDL's
// default audio device, mixing up to `kMaxVoices` voices with their volume and pitch. The game
// ships no sound files, so each clip's sound is made here from its name and length the first time
// it plays and kept for later plays. The name picks the kind of sound (the first word found, in
// this order):
//   music ("menu" in it: a calm arpeggio; otherwise a quicker level loop): chords with a bass,
//     quiet, made to loop; click / tap / button: a short click; horn: a two-tone car horn;
//   siren / alarm: a tone rising and falling once; explo / blast / bomb / boom: a long low rumble;
//   crash / smash / impact: a crash; shot / gun / fire / bullet / laser: a sharp noise burst with
//   a fast decay; hit / punch / damage / thud / hurt: a low thud; transform / servo / whoosh: a
//   whoosh with a rising servo sweep; engine / motor / rotor / heli / car / drive: a hum made to
//   loop; pickup / coin / cash / chime: a two-note chime; anything else a short tone.
// Sounds made to loop join their end to their start without a gap; the others start and end with
// short ramps. The window app opens it and installs it with `engine::AudioSource::setOutput`;
// when no device opens it logs one line and stays silent. `mix` is what the device calls; tests
// call it directly without a device.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioSource.h"

namespace app {

/// Plays clips through SDL audio.
class SdlAudioOutput : public engine::AudioOutput {
 public:
  /// Samples per second of the made sounds and of the mix.
  static constexpr int kSampleRate = 44100;
  /// Voices sounding at once; a new play beyond that replaces the oldest one that does not loop
  /// (the oldest loop when all of them do), so music and engines outlast bursts of shots.
  static constexpr std::size_t kMaxVoices = 16;

  /// An output without a device until `open`.
  SdlAudioOutput() = default;
  /// Closes the device.
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  /// Opens the default device (SDL's audio subsystem must be initialised); false, with one log
  /// line, when there is none.
  bool open();
  /// Closes the device and ends every voice; made sounds are kept.
  void close();
  /// True once a device is open.
  bool isOpen() const { return device_ != 0; }

  /// Starts a voice for `clip`.
  void play(const engine::AudioClip& clip, float volume, float pitch, bool loop,
            const void* source) override;
  /// Ends every voice of `source`.
  void stop(const void* source) override;
  /// Sets the playback speed of every voice of `source`.
  void changePitch(const void* source, float pitch) override;

  /// Mixes the next `frames` mono samples into `out` (overwriting it), advancing the voices.
  void mix(float* out, int frames);
  /// Voices sounding now.
  std::size_t voiceCount() const;

  /// Longest made sound, seconds, except music.
  static constexpr float kMaxSoundSeconds = 4;
  /// Longest made music loop, seconds.
  static constexpr float kMaxMusicSeconds = 32;

  /// The sound made for a clip name and length (seconds, at most `kMaxSoundSeconds`, music
  /// `kMaxMusicSeconds`; 0 gives a quarter of a second), at `kSampleRate`. The same name and
  /// length always give the same samples.
  static std::vector<float> synthesize(std::string_view name, float lengthSeconds);

 private:
  using Samples = std::shared_ptr<const std::vector<float>>;
  struct Voice {
    Samples samples;
    double position = 0;
    double step = 1;
    float volume = 1;
    bool loop = false;
    const void* source = nullptr;
  };
  static void callback(void* self, std::uint8_t* stream, int bytes);
  Samples sound(const engine::AudioClip& clip);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::map<std::string, Samples, std::less<>> sounds_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace app
