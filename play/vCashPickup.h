#pragma once
// A cash pickup in the level content: a trigger volume that adds `Cashvalue` to the in-play cash
// counter when a collider tagged `tagFilter` enters, and hides its object on the next frame.
// Content sets the value and the tag. A pickup taken plays `pickupSound` once on `audioSource`
// (unset: the audio source on its own object); since the pickup hides itself a frame later, which
// silences a source on it, content points `audioSource` at a source elsewhere in the scene.

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Sequence.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Adds cash to the in-play counter on contact, then disappears.
class vCashPickup : public engine::Behaviour {
 public:
  /// Registers `Cashvalue` and `tagFilter`.
  static void registerType(engine::TypeBuilder<vCashPickup>& t);

  /// A pickup worth 25 for the player.
  vCashPickup() = default;
  /// Copies the value, the tag and the sound.
  vCashPickup(const vCashPickup& other) = default;
  /// Cash added on pickup.
  int Cashvalue = 25;
  /// Tag of the collider that may pick it up.
  std::string tagFilter = "Player";
  /// Played once when the pickup is taken; unset: silent.
  engine::Handle<engine::AudioClip> pickupSound;
  /// Where `pickupSound` plays; unset: the audio source on the pickup's own object.
  engine::Handle<engine::AudioSource> audioSource;

 protected:
  /// A `tagFilter` collider: log the cash entry's name, add the cash, chime, hide next frame.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  engine::Sequence hideNextFrame();
  void playChime();
};

}  // namespace game
