#pragma once
// The health of an enemy that can be destroyed, and the enemy death step. The weapon launcher's
// projectiles and rays deliver hits as the named message "ApplyDamage" carrying a
// `platform::DamagePack`; the contact handlers (`EnemyDestroyer` and the attack effect hooks)
// call `Dead` on the enemy they touched when it carries a `DamageManager`, else on `_instance`,
// the enemy that started most recently (`touchedEnemy`). Content sets the tuning.
//
// `Dead` has no guard: a second call before the enemy is gone (removal takes effect at the end of
// the frame) repeats every step, crediting and counting down twice. Steps whose scene part is
// missing (no spawner, no published mission in story mode, no game manager) are logged and
// skipped; the other steps still run.
//
// A hit that the enemy survives plays `hitSound` once on `audioSource` (unset: the audio source on
// the enemy's own object). The killing hit is heard through the death effect instead (its own
// sound), since the enemy's object goes at the end of the frame and takes its sounds with it.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/DamagePack.h"
#include "platform/weapons/ObjectPool.h"

namespace game {

/// An enemy's health and its death step.
class DamageManager : public engine::Behaviour {
 public:
  /// Registers the fields, the published `_instance` and the operations.
  static void registerType(engine::TypeBuilder<DamageManager>& t);

  /// An enemy at full health worth no cash.
  DamageManager() = default;
  /// Copies the tuning (`HP`, `Scorevalue`, `Effect`) and the hit sound, not the last hit or the
  /// pool found.
  DamageManager(const DamageManager& other)
      : engine::Behaviour(other),
        HP(other.HP),
        Scorevalue(other.Scorevalue),
        Effect(other.Effect),
        hitSound(other.hitSound),
        audioSource(other.audioSource) {}
  /// The enemy whose `DamageManager` started most recently.
  static inline engine::Handle<DamageManager> _instance;

  /// Remaining health.
  int HP = 100;
  /// Cash credited to the in-play counter when this enemy dies.
  int Scorevalue = 0;
  /// Death effect template; may be unset.
  engine::Handle<engine::GameObject> Effect;
  /// Owner of the last hit taken.
  engine::Handle<engine::GameObject> LatestHit;
  /// The weapon launcher's pool on this enemy's own object, found when it is created.
  engine::Handle<platform::ObjectPool> objPool;
  /// Played once on every hit the enemy survives; unset: hits are silent.
  engine::Handle<engine::AudioClip> hitSound;
  /// Where `hitSound` plays; unset: the audio source on the enemy's own object.
  engine::Handle<engine::AudioSource> audioSource;

  /// A hit: while `HP` > 0 it takes `pack.Damage` off and remembers the owner; once `HP` is 0 or
  /// less the next hit of any size runs `Dead`.
  virtual void ApplyDamage(const platform::DamagePack& pack);
  /// The enemy death step: effect, removal, "OnDead", cash, replacement, mission count-down.
  void Dead();
  /// The enemy that a contact with `touched` (an "Enemy" collider's object) kills: the
  /// `DamageManager` on it or its nearest parent, else `_instance`; null when neither is there.
  static DamageManager* touchedEnemy(const engine::GameObject& touched);
  /// Completes the level through the game manager 1 second (scaled) later.
  void GameComplete();

 protected:
  /// Finds the pool on this object.
  void onCreate() override;
  /// Publishes this enemy in `_instance`.
  void onFirstFrame() override;

 private:
  engine::Sequence completeAfterDelay();
  void playEffect();
  void playHit();
  void countMissionDown();
};

}  // namespace game
