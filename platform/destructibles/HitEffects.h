#pragma once
// The hit effects of a destructible prop: one effect template per kind of hit (`effects`, by
// `HitKind`; a kind past the end of the list plays the last one, so a prop with a single effect
// shows it for every kind). `PlayEffect` puts a copy of the template at the hit, facing the given
// direction, and plays `hitSound` once on `audioSource` (unset: the audio source on the prop's
// own object). The copy comes from the weapon launcher's pool when the template is poolable, else
// it is a plain clone; a copy that carries no `EffectLifetime` is given one of
// `effectLifetime` seconds, so a long fight does not pile effects up.

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// The kinds of hit an effect can be configured for.
enum class HitKind { Default = 0, Axe = 1 };

/// Plays a prop's hit effect of a kind at a point.
class HitEffects : public engine::Behaviour {
 public:
  /// Registers the fields, the kinds as constants, the read-only `effectCount`, `played` and
  /// `lastKind`, and `PlayEffect`.
  static void registerType(engine::TypeBuilder<HitEffects>& t);

  HitEffects() = default;
  /// Copies the settings; a copy has played nothing.
  HitEffects(const HitEffects& other) = default;

  /// Effect templates by kind (inactive scene objects).
  std::vector<engine::Handle<engine::GameObject>> effects;
  /// Seconds a played effect without its own lifetime stays.
  float effectLifetime = 2;
  /// Played once on every effect; unset: effects are silent.
  engine::Handle<engine::AudioClip> hitSound;
  /// Where `hitSound` plays; unset: the audio source on the prop's own object.
  engine::Handle<engine::AudioSource> audioSource;

  /// Number of effects configured.
  int effectCount() const { return static_cast<int>(effects.size()); }
  /// Plays the effect of `kind` at `position` facing `direction`; true when one was played.
  bool PlayEffect(int kind, engine::Vec3 position, engine::Vec3 direction);
  /// Effects played so far.
  int played() const { return counts_->played; }
  /// Kind of the last effect played; -1 before the first.
  int lastKind() const { return counts_->lastKind; }

 private:
  struct Counts {
    int played = 0;
    int lastKind = -1;
    bool warnedSilent = false;
  };
  engine::NotCopied<Counts> counts_;
};

}  // namespace platform
