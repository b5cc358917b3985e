#pragma once
// Plays audio clips from a scene object. Game behaviours call `play` and `playOneShot`; the
// sound goes to the process-wide `AudioOutput` that the window front end installs, and headless
// runs stay silent. Every call is counted either way, so tests and scenarios can check what the
// player would have heard.
//
// A request is heard when the source is enabled, its object is active in the hierarchy, it is
// not muted and there is a clip; only then does it count in `plays()` and reach the output.
// Volume does not matter for that: a request at volume 0 still counts as heard.
//
// `play()` plays the source's own clip; `isPlaying()` holds from then until the clip's length has
// passed in unscaled time (always when it was started looping; pitch is not considered), until
// `stop()`, or until the source is disabled. Playing again while the clip still sounds restarts
// it: the output is told to stop the source first, which also ends its one-shots. One-shots
// overlap each other and the clip and do not touch `isPlaying()`. A pitch change reaches what the
// source is playing at once (an engine hum follows the car's speed).
//
// `playOnEnable` plays the clip each time the source becomes enabled while its object is active
// (an effect object that sounds whenever it is shown). A source that content leaves disabled
// with `playOnEnable` set starts when something enables it: the sound controller does that for
// music only when the stored music setting allows it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/audio/AudioClip.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Where audible plays go (the window front end implements it).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts `clip`; `source` identifies the audio source for `stop`.
  virtual void play(const AudioClip& clip, float volume, float pitch, bool loop,
                    const void* source) = 0;
  /// Stops everything `source` is playing.
  virtual void stop(const void* source) = 0;
  /// Changes the playback speed of everything `source` is playing; outputs that cannot ignore it.
  virtual void changePitch(const void* source, float pitch) {
    (void)source;
    (void)pitch;
  }
};

/// A component that plays audio clips and counts the requests.
class AudioSource : public Behaviour {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<AudioSource>& t);
  /// An enabled, unmuted source at full volume without a clip.
  AudioSource() = default;
  /// Copies clip, volume, pitch, loop, mute and play-on-enable; not counters or playback.
  AudioSource(const AudioSource& other) = default;
  /// Tells the output to stop whatever this source still plays.
  ~AudioSource() override;
  /// Installs the process-wide output (null: silent). The caller keeps it alive while installed.
  static void setOutput(AudioOutput* output);
  /// The installed output, or null.
  static AudioOutput* output();

  /// The clip `play()` plays, or null.
  AudioClip* clip() const { return clip_.get(); }
  /// Sets the clip `play()` plays.
  void setClip(Handle<AudioClip> clip) { clip_ = std::move(clip); }
  /// Volume, 0..1.
  float volume() const { return volume_; }
  /// Sets the volume, clamped to 0..1; not a number is logged and ignored.
  void setVolume(float volume);
  /// Playback speed factor (1 is normal).
  float pitch() const { return pitch_; }
  /// Sets the pitch, also of what is playing now; not a finite number is logged and ignored.
  void setPitch(float pitch);
  /// Whether `play()` loops.
  bool loop() const { return loop_; }
  /// Sets whether `play()` loops.
  void setLoop(bool loop) { loop_ = loop; }
  /// Whether the source is silenced (requests are still counted).
  bool mute() const { return mute_; }
  /// Sets whether the source is silenced.
  void setMute(bool mute) { mute_ = mute; }
  /// Whether the source plays its clip each time it becomes enabled.
  bool playOnEnable() const { return playOnEnable_; }
  /// Sets whether the source plays its clip each time it becomes enabled.
  void setPlayOnEnable(bool play) { playOnEnable_ = play; }

  /// Plays the clip from the start.
  void play();
  /// Plays `clip` once at volume × `volumeScale` (negative scale reads as 0), over whatever
  /// else plays.
  void playOneShot(AudioClip& clip, float volumeScale = 1);
  /// Stops the clip and any one-shots.
  void stop();

  /// A behaviour's sound effect: plays `clip` once on `source`, or else on the first audio
  /// source of `object`; without either, logs a line naming `owner` (only once when `warned` is
  /// given: it is set) and stays silent. A null clip plays nothing (the sound is optional).
  static void playEffect(AudioClip* clip, const Handle<AudioSource>& source, GameObject& object,
                         std::string_view owner, bool* warned = nullptr);
  /// True while the clip started by `play()` is still sounding.
  bool isPlaying() const;

  /// Every `play` and `playOneShot` call.
  std::uint64_t requests() const { return playback_->requests; }
  /// The requests that were heard.
  std::uint64_t plays() const { return playback_->plays; }
  /// The clip of the last heard request, or null.
  AudioClip* lastPlayedClip() const { return playback_->lastPlayed.get(); }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  /// Counts a request; true when it is heard.
  bool countRequest(const AudioClip* clip);

  Handle<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnEnable_ = false;

  /// Counters and what is sounding; a copy starts silent with nothing counted.
  struct Playback {
    std::uint64_t requests = 0;
    std::uint64_t plays = 0;
    Handle<AudioClip> lastPlayed;
    bool playing = false;
    bool looping = false;
    /// Something was handed to the output (which then must be told to stop).
    bool sounded = false;
    double startedAt = 0;
    float length = 0;
  };
  NotCopied<Playback> playback_;
};

}  // namespace engine
