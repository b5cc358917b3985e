/*
 * Exposes a clip's length to the type registry as a read-write property.
 */
#include "engine/AudioClip.h"

#include "engine/TypeRegistry.h"

namespace engine {

void AudioClip::registerType(TypeBuilder<AudioClip>& t) {
  t.property("length", &AudioClip::length, &AudioClip::setLength);
}

}  // namespace engine
