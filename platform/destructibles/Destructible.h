#pragma once
// A prop of the destructible damage system: it takes damage (`AddDamage`, a float amount) until
// `damageTaken` reaches `health`, then breaks: its own object is deactivated and, when
// `brokenTemplate` is set, a copy of that template (the prop in pieces: children with rigid
// bodies) appears in its place and every piece is pushed away from the prop's centre, a little
// upward, with `breakForce` as an impulse. The pieces are cleaned away `pieceLifetime` seconds
// later: the copy comes from the weapon launcher's pool when the template is poolable (and goes
// back to it), else it is a plain clone that is destroyed; a copy without an `EffectLifetime` is
// given one. A pooled copy's pieces are put back in the template's placement before each push.
//
// Damage that is not a positive finite amount, and damage after the break, is ignored.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// A prop that takes damage and breaks into pieces.
class Destructible : public engine::Behaviour {
 public:
  /// Registers the fields, the read-only `broken` and `healthLeft`, and `AddDamage`.
  static void registerType(engine::TypeBuilder<Destructible>& t);

  Destructible() = default;
  /// Copies the settings and the damage taken; a copy of a broken prop is whole again.
  Destructible(const Destructible& other) = default;

  /// Damage the prop takes before it breaks.
  float health = 100;
  /// Damage taken so far.
  float damageTaken = 0;
  /// The prop in pieces (an inactive template whose children carry rigid bodies); unset: the
  /// prop just disappears when it breaks.
  engine::Handle<engine::GameObject> brokenTemplate;
  /// Impulse given to every piece when the prop breaks.
  float breakForce = 4;
  /// Seconds the pieces stay before they are cleaned away.
  float pieceLifetime = 5;

  /// Takes `amount` of damage; breaks when the health is used up.
  void AddDamage(float amount);
  /// True once the prop has broken.
  bool broken() const { return state_->broken; }
  /// Health left (never below 0).
  float healthLeft() const;
  /// The pieces of the last break while they are out; null otherwise.
  engine::GameObject* pieces() const { return state_->pieces.get(); }

 private:
  void breakApart();
  struct State {
    bool broken = false;
    engine::Handle<engine::GameObject> pieces;
  };
  engine::NotCopied<State> state_;
};

}  // namespace platform
