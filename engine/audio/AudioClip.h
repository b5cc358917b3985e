#pragma once
// A sound asset: a name and its length. Owned by `Assets`; audio sources refer to it by handle
// and use the length to tell when a play has ended. The audio output decides what it sounds like.

#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A named sound of a known length.
class AudioClip : public Object {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<AudioClip>& t);
  /// A clip of no length.
  AudioClip() = default;
  /// A named clip lasting `lengthSeconds`.
  explicit AudioClip(std::string name, float lengthSeconds = 0) : Object(std::move(name)) {
    setLength(lengthSeconds);
  }

  /// Length in seconds.
  float length() const { return length_; }
  /// Sets the length; a negative length or not a number is logged and reads as 0.
  void setLength(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0) {
      length_ = seconds;
      return;
    }
    log("AudioClip '" + name() + "': bad length " + std::to_string(seconds) + " read as 0");
    length_ = 0;
  }

 private:
  float length_ = 0;
};

}  // namespace engine
