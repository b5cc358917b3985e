#pragma once
// The colour energy attacks of a robot model: the virtual buttons "H", "U", "L", "K" and "O",
// pressed in a frame, set the state machine's bools "Attack", "GreenAttack", "IceAttack",
// "PinkAttack" and "RedAttack"; the attack clips' animation events activate the effect objects
// and clear the bools; every late frame tick keeps the beams, the hand effects, the green punch
// and the pink effect on their attach points, and places the ice effect once after an "L" press.
// Enabling hides all ten effect objects; nothing else here hides one.
//
// Every reference may be missing: what is not set is skipped. A model without an `Animator`
// logs once and turns the behaviour off.
//
// The effect hooks (`AttackEffectHooks`) clear the bools of the live one: `live()`.

#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Colour attack input and effect operations of a robot model.
class ParticleEffect : public engine::Behaviour {
 public:
  /// Registers the fields and operations.
  static void registerType(engine::TypeBuilder<ParticleEffect>& t);

  ParticleEffect() = default;
  /// Copies the references; a copy takes its own state machine when it is created.
  ParticleEffect(const ParticleEffect& other) = default;
  ParticleEffect& operator=(const ParticleEffect&) = delete;
  ~ParticleEffect() override;

  /// An enabled one on an object active in the hierarchy (the first enabled still live), or null.
  static ParticleEffect* live();

  engine::Handle<engine::GameObject> PlayerRightHandPoint;
  engine::Handle<engine::GameObject> PlayerAttchPoint;
  engine::Handle<engine::GameObject> BlueRayHandOptimized;
  engine::Handle<engine::GameObject> EffectBlue;
  engine::Handle<engine::GameObject> PunchAttach;
  engine::Handle<engine::GameObject> Effect20_HandLeft;
  engine::Handle<engine::GameObject> Effect20_Hand;
  engine::Handle<engine::GameObject> Effect20_Optimized;
  engine::Handle<engine::GameObject> EffectIce22;
  engine::Handle<engine::GameObject> Add;
  engine::Handle<engine::GameObject> IceAttach;
  engine::Handle<engine::GameObject> PinkEffect16;
  engine::Handle<engine::GameObject> Body;
  engine::Handle<engine::GameObject> RedRayHandOptimized;
  engine::Handle<engine::GameObject> EffectRed;
  engine::Handle<engine::Animator> anim;
  /// Set by an "L" press, consumed by the next late frame tick.
  bool isOn = false;

  void BlueEffect();
  void BlueCharacterEffect();
  void PunchCharacterEffectActivate();
  void PunchCharacterEffectTwo();
  void PunchCharacterEffectLeft();
  void ActivateIceAttack();
  void AdditionalIceEffect();
  void PinkTypeEffect();
  void RedEffect();
  void RedCharacterEffect();
  void IceAttackFalse();
  void PinkAttackFalse();
  void PinkAttackDelya();
  /// Clears all five bools, in order.
  void AttackReseter();
  void ActivateAdditionalEffect() {}
  void RaycasterOn() {}
  /// Sets one bool of the state machine (when there is one).
  void setParameter(std::string_view name, bool value);

 protected:
  /// Takes `anim` from this object.
  void onCreate() override;
  /// Hides every effect object that is set; joins the live list.
  void onEnable() override;
  /// Leaves the live list.
  void onDisable() override;
  /// The button poll.
  void onFrame() override;
  /// The followers and the ice placement.
  void onLateFrame() override;

 private:
  engine::Animator* machine();
  struct Session {
    bool warnedAnim = false;
  };
  engine::NotCopied<Session> session_;
};

}  // namespace game
