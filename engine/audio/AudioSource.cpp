/*
 * Turns play requests into counters, a record of the running clip and calls to one process-wide
 * output. play() and playOneShot() both go through countRequest(), which decides whether a request
 * is heard. isPlaying() is worked out from the recorded start time and length, not asked of the
 * output, so it works the same when none is installed.
 */
#include "engine/audio/AudioSource.h"

#include <climits>
#include <cstdint>

#include "engine/reflect/TypeRegistry.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/ScriptArgs.h"

namespace engine {

namespace {
// Shared by all sources and not owned here; null means silent, so each use tests it first.
AudioOutput* installedOutput = nullptr;
}  // namespace

AudioSource::~AudioSource() {
  // The output identifies sources by address; let go of everything before the address is reused.
  if (playback_->sounded && installedOutput) installedOutput->stop(this);
}

void AudioSource::setOutput(AudioOutput* output) {
  installedOutput = output;
}

AudioOutput* AudioSource::output() {
  return installedOutput;
}

// Affects later plays only: unlike a pitch change, it is not passed on to sounds already started.
void AudioSource::setVolume(float volume) {
  if (std::isnan(volume)) {
    log("AudioSource '" + name() + "': volume that is not a number ignored");
    return;
  }
  volume_ = clamp01(volume);
}

void AudioSource::setPitch(float pitch) {
  if (!std::isfinite(pitch)) {
    log("AudioSource '" + name() + "': pitch that is not a finite number ignored");
    return;
  }
  // Setting the same pitch every frame costs no call to the output.
  if (pitch == pitch_) return;
  pitch_ = pitch;
  if (playback_->sounded && installedOutput) installedOutput->changePitch(this, pitch_);
}

// The request is counted before anything can refuse it, so plays never exceeds requests. A missing
// clip is logged only if the source is otherwise able to sound.
bool AudioSource::countRequest(const AudioClip* clip) {
  ++playback_->requests;
  if (!isActiveAndEnabled() || mute_) return false;
  if (!clip) {
    log("AudioSource '" + gameObject().path() + "': play without a clip");
    return false;
  }
  ++playback_->plays;
  // Set even without an output and not cleared by stop(), because one-shots may sound while
  // playing is false and must still be stopped.
  playback_->sounded = true;
  return true;
}

void AudioSource::play() {
  AudioClip* clip = clip_.get();
  if (!countRequest(clip)) return;
  // Must be read before the fields below are overwritten, or the new play would be taken for one
  // already running.
  bool restart = isPlaying();
  playback_->lastPlayed = clip;
  playback_->playing = true;
  // Loop and length are copied at the start, so later changes to the source or clip do not alter
  // isPlaying() for this play.
  playback_->looping = loop_;
  playback_->startedAt = runtime().unscaledTime();
  playback_->length = clip->length();
  if (!installedOutput) return;
  // Calls the output directly, since this class's own stop() would clear the playing flag just
  // set.
  if (restart) installedOutput->stop(this);
  installedOutput->play(*clip, volume_, pitch_, loop_, this);
}

// A given source takes precedence over one found on the object. Without a warned flag, the missing
// source is logged on each call.
void AudioSource::playEffect(AudioClip* clip, const Handle<AudioSource>& source, GameObject& object,
                             std::string_view owner, bool* warned) {
  if (!clip) return;
  AudioSource* player = source ? source.get() : object.getComponent<AudioSource>();
  if (player) {
    player->playOneShot(*clip);
    return;
  }
  if (warned && *warned) return;
  log(std::string(owner) + " on '" + object.path() + "': a '" + clip->name() +
      "' sound but no audio source; it is silent");
  if (warned) *warned = true;
}

void AudioSource::playOneShot(AudioClip& clip, float volumeScale) {
  if (!countRequest(&clip)) return;
  // The negated test turns NaN into 0 as well as negatives. The request is already counted as
  // heard by then.
  if (!(volumeScale >= 0)) volumeScale = 0;
  playback_->lastPlayed = &clip;
  if (installedOutput) installedOutput->play(clip, volume_ * volumeScale, pitch_, false, this);
}

void AudioSource::stop() {
  playback_->playing = false;
  if (playback_->sounded && installedOutput) installedOutput->stop(this);
}

bool AudioSource::isPlaying() const {
  if (!playback_->playing) return false;
  if (playback_->looping) return true;
  // attached() is tested first because the clock comes from the runtime. A 2 s clip started at 10
  // is playing at 11.9 and over at 12; a clip of length 0 is over at once.
  return attached() && runtime().unscaledTime() - playback_->startedAt < playback_->length;
}

void AudioSource::onEnable() {
  if (playOnEnable_) play();
}

void AudioSource::onDisable() {
  stop();
}

namespace {
/// A play count as scripts read it: an int, clamped.
int clampedCount(std::uint64_t n) {
  // Compared as 64-bit unsigned before narrowing, so a huge count cannot wrap to a negative int.
  return n > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}
}  // namespace

void AudioSource::registerType(TypeBuilder<AudioSource>& t) {
  t.base<Behaviour>();
  t.property("clip", &AudioSource::clip, &AudioSource::setClip);
  t.property("volume", &AudioSource::volume, &AudioSource::setVolume);
  t.property("pitch", &AudioSource::pitch, &AudioSource::setPitch);
  t.property("loop", &AudioSource::loop, &AudioSource::setLoop);
  t.property("mute", &AudioSource::mute, &AudioSource::setMute);
  t.property("playOnEnable", &AudioSource::playOnEnable, &AudioSource::setPlayOnEnable);
  t.readOnly("requests", &AudioSource::requests);
  t.readOnly("plays", &AudioSource::plays);
  t.readOnly("isPlaying", &AudioSource::isPlaying);
  t.readOnly("lastPlayedClip", &AudioSource::lastPlayedClip);
  t.operation("Play", &AudioSource::play);
  t.operation("Stop", &AudioSource::stop);
  // What scenario scripts see: the counts clamped to an int.
  t.searchedFromObject(5);
  t.scriptedEnabled();
  // A value that fails to convert leaves the volume unchanged and its status goes back to the
  // caller; pitch below works alike.
  t.scripted(
      "volume", [](AudioSource& x) { return Value(x.volume()); },
      [](AudioSource& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        if (s.ok()) x.setVolume(f);
        return s;
      });
  t.scripted(
      "pitch", [](AudioSource& x) { return Value(x.pitch()); },
      [](AudioSource& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        if (s.ok()) x.setPitch(f);
        return s;
      });
  t.scripted("plays", [](AudioSource& x) { return Value(clampedCount(x.plays())); });
  t.scripted("requests", [](AudioSource& x) { return Value(clampedCount(x.requests())); });
}

}  // namespace engine
