#pragma once
// The special attacks of a robot model: turns the six attack inputs (the robot form's attack
// buttons through `onAttackButtonClicked`, and the number keys 1 to 6 held down) into the
// animation state machine's int "Attack", clears it again while an attack state (tagged "BTN" on
// layer 0) plays, offers the effect operations the attack clips' animation events call, and on
// every late frame tick keeps the hand-held effects on the hand and body bones.
//
// Effect families: smash ground, hit ground, throw ice and stone from up clone an inactive
// template at a marker (the guard looks at the template, so each call while it is inactive makes
// one more copy; only the stone-from-up copy is destroyed here, 7 seconds later); throw ray, the
// hand effects and the hand particles are activated in place when the tested object of the family
// is inactive. Enabling hides the smash-ground, hit-ground and throw-ice objects.
//
// A missing reference is skipped by the operation that needs it (logged once per field), and a
// model without an `Animator` logs once and turns the behaviour off instead of failing on every
// frame.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Attack number input and effect operations of a robot model.
class ParticalController : public engine::Behaviour {
 public:
  /// Registers the fields and operations.
  static void registerType(engine::TypeBuilder<ParticalController>& t);

  ParticalController() = default;
  /// Copies the references, not the state machine found.
  ParticalController(const ParticalController& other) = default;

  /// Seconds after which a stone-from-up copy is destroyed.
  static constexpr float kStoneLifetime = 7;

  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::GameObject> RightHand;
  engine::Handle<engine::GameObject> LeftHand;
  engine::Handle<engine::GameObject> Body;
  engine::Handle<engine::GameObject> SmashGroundMain;
  engine::Handle<engine::GameObject> SmashGroundPos;
  engine::Handle<engine::GameObject> HitGroundMain;
  engine::Handle<engine::GameObject> HitGroundLeftHand;
  engine::Handle<engine::GameObject> HitGroundRightHand;
  engine::Handle<engine::GameObject> HitGroundPos;
  engine::Handle<engine::GameObject> ThrowRayMain;
  engine::Handle<engine::GameObject> ThrowRayLeftHand;
  engine::Handle<engine::GameObject> ThrowRayRightHand;
  engine::Handle<engine::GameObject> StoneFromUpMain;
  engine::Handle<engine::GameObject> StoneFromUpLeftHand;
  engine::Handle<engine::GameObject> StoneFromUpRightHand;
  engine::Handle<engine::GameObject> StoneFromUpPosition;
  engine::Handle<engine::GameObject> ThrowIceMain;
  engine::Handle<engine::GameObject> throwIcePos;
  engine::Handle<engine::GameObject> ParticlesFromHandRightHand;

  /// Sets "Attack" to `index` (the attack buttons pass 1 to 6).
  void onAttackButtonClicked(int index);
  /// Sets "Attack" to 0 while the current state of layer 0 carries "BTN".
  void AttackReseter();

  void ActiveSmashGroundEffect();
  void DeActiveSmashGroundAttack();
  void ActiveHitGroundEffect();
  void ActiveHitGroundHandEffect();
  void DeActiveHitGroundAttack();
  void ActiveThrowRayAttack();
  void ActiveThrowRayHandAttack();
  void ActiveStoneFromUpAttack();
  void ActiveStoneFromUpHandAttack();
  void DeactiveStoneFromUp();
  void ActiveThrowIceAttack();
  void DeactiveThrowIce();
  void ActiveHandParticlesAttack();
  void DeactiveHandParticles();

 protected:
  /// Hides the smash-ground, hit-ground and throw-ice objects.
  void onEnable() override;
  /// Takes `anim` from this object.
  void onFirstFrame() override;
  /// The "BTN" reset, then the key poll.
  void onFrame() override;
  /// The six follow pairs.
  void onLateFrame() override;

 private:
  /// The state machine, or null (after logging once).
  engine::Animator* machine();
  /// Clones `tpl` (when it is inactive) at `at`'s position; the copy, or null.
  engine::GameObject* cloneAt(engine::GameObject* tpl, engine::GameObject* at, engine::Quat rot,
                              std::string_view field);
  /// The object, or null after logging once that `field` is not set.
  engine::GameObject* need(const engine::Handle<engine::GameObject>& ref, std::string_view field);

  struct Session {
    bool warnedAnim = false;
    std::vector<std::string> warned;
  };
  engine::NotCopied<Session> session_;
};

}  // namespace game
