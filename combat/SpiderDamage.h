#pragma once
// The impact sound of the spider form: when its trigger volume touches an object tagged "nilo",
// it logs that object's name and plays `impact` once on `audioSource` (overlapping earlier
// plays). Other contacts are ignored.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Plays the spider's impact sound on "nilo" contacts.
class SpiderDamage : public engine::Behaviour {
 public:
  /// Registers `impact` and `audioSource`.
  static void registerType(engine::TypeBuilder<SpiderDamage>& t);

  SpiderDamage() = default;
  /// Copies the sound and the source.
  SpiderDamage(const SpiderDamage& other) = default;

  /// The impact sound; set in the scene.
  engine::Handle<engine::AudioClip> impact;
  /// Where it plays; set in the scene.
  engine::Handle<engine::AudioSource> audioSource;

 protected:
  /// A "nilo" contact: a line and the sound.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  SceneSteps steps_{"SpiderDamage"};
};

}  // namespace game
