#pragma once
// A contact handler on a scene object that kills enemies it collides with (a physical contact,
// not a trigger). It kills the `DamageManager` on the touched collider's object or its parents
// when there is one, else `DamageManager::_instance`, the enemy that started most recently
// (`DamageManager::touchedEnemy`). A destructible prop's collider, tagged "Enemy" too, is not an
// enemy: touching one kills nothing and plays nothing.
// Content sets `impact`; the audio source on its own object is found on its first frame.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Kills the latest enemy when its object collides with one and plays an impact sound.
class EnemyDestroyer : public engine::Behaviour {
 public:
  /// Registers `impact` and `audioSource`.
  static void registerType(engine::TypeBuilder<EnemyDestroyer>& t);

  /// A destroyer whose sound content sets.
  EnemyDestroyer() = default;
  /// Copies the sound, not the audio source found.
  EnemyDestroyer(const EnemyDestroyer& other) : engine::Behaviour(other), impact(other.impact) {}
  /// Played once on every kill.
  engine::Handle<engine::AudioClip> impact;
  /// The audio source on this object, found on its first frame.
  engine::Handle<engine::AudioSource> audioSource;

 protected:
  /// Finds the audio source on this object.
  void onFirstFrame() override;
  /// An "Enemy" contact that is not a prop: the touched enemy dies, then `impact` plays once.
  void onCollisionEnter(const engine::Collision& contact) override;
};

}  // namespace game
