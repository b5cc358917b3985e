/*
 * Registers a clip's length, set through the checking setter, and a script getter for its name.
 */
#include "engine/audio/AudioClip.h"

#include "engine/reflect/ScriptArgs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void AudioClip::registerType(TypeBuilder<AudioClip>& t) {
  t.property("length", &AudioClip::length, &AudioClip::setLength);
  t.scripted("name", [](AudioClip& x) { return Value(x.name()); });
}

}  // namespace engine
