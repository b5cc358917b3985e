/*
 * Drives one Animator integer from held keys and button calls, and switches or clones effect
 * objects when its operations are called. The input methods reach the state machine through
 * machine(), and the activating operations resolve their objects through need(); both report a gap
 * once and return null, which callers treat as a skip. An object's own active flag is the record
 * of whether an effect is running: cloneAt() wants an inactive template, and the in-place
 * operations want an inactive first object. The hide operations, three of which run on enabling,
 * put objects back in that state.
 */
#include "combat/ParticalController.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace game {

namespace {

using Ref = engine::Handle<engine::GameObject> ParticalController::*;

/// The late tick's follow pairs, in order: effect object, bone.
constexpr std::array<std::pair<Ref, Ref>, 6> kFollowers{{
    {&ParticalController::HitGroundLeftHand, &ParticalController::LeftHand},
    {&ParticalController::HitGroundRightHand, &ParticalController::RightHand},
    {&ParticalController::ThrowRayMain, &ParticalController::Body},
    {&ParticalController::StoneFromUpLeftHand, &ParticalController::LeftHand},
    {&ParticalController::StoneFromUpRightHand, &ParticalController::RightHand},
    {&ParticalController::ParticlesFromHandRightHand, &ParticalController::RightHand},
}};

// The position gives the attack number: onFrame() writes index + 1, so Alpha3 at index 2 sets
// "Attack" to 3. Reordering the keys renumbers the attacks.
constexpr std::array<engine::Key, 6> kAttackKeys{engine::Key::Alpha1, engine::Key::Alpha2,
                                                 engine::Key::Alpha3, engine::Key::Alpha4,
                                                 engine::Key::Alpha5, engine::Key::Alpha6};

constexpr std::string_view kAttack = "Attack";

// An unset object is passed over without a log line, unlike in need(), so onEnable() can run on a
// model that lacks some effects.
void hide(engine::GameObject* o) {
  if (o) o->setActive(false);
}

// False for null as well as for an active object, so one test stops the caller in both cases and
// the pointer can be dereferenced after it.
bool inactive(const engine::GameObject* o) {
  return o && !o->activeSelf();
}

}  // namespace

engine::Animator* ParticalController::machine() {
  // A handle that resolves is returned at once; otherwise the component search runs only until the
  // warning has been logged. After that a missing Animator costs no more searches, though an anim
  // handle set later is still picked up here.
  if (engine::Animator* a = anim.get()) return a;
  // A button pressed before the first frame finds the state machine here.
  if (!session_->warnedAnim) anim = gameObject().getComponent<engine::Animator>();
  if (engine::Animator* a = anim.get()) return a;
  if (!session_->warnedAnim) {
    session_->warnedAnim = true;
    engine::log("ParticalController on '" + gameObject().path() +
                "': no animation state machine; its attacks are off");
  }
  return nullptr;
}

engine::GameObject* ParticalController::need(const engine::Handle<engine::GameObject>& ref,
                                             std::string_view field) {
  if (engine::GameObject* o = ref.get()) return o;
  // Warnings are remembered by field name, so a field that was reported, then set, then cleared
  // again stays quiet.
  auto& warned = session_->warned;
  if (std::find(warned.begin(), warned.end(), field) == warned.end()) {
    warned.emplace_back(field);
    engine::log("ParticalController on '" + gameObject().path() + "': '" + std::string(field) +
                "' is not set; skipped");
  }
  return nullptr;
}

// Leaves the smash, hit and ice templates inactive, which cloneAt() requires before it makes a
// copy.
void ParticalController::onEnable() {
  DeActiveSmashGroundAttack();
  DeActiveHitGroundAttack();
  DeactiveThrowIce();
}

void ParticalController::onFirstFrame() {
  anim = gameObject().getComponent<engine::Animator>();
  // If the search found nothing, machine() logs it, unless an earlier button press already did;
  // the behaviour is disabled either way.
  if (!machine()) setEnabled(false);
}

void ParticalController::onFrame() {
  engine::Animator* a = machine();
  if (!a) return;
  // The reset must come before the key poll: in a "BTN" state with key 2 held, "Attack" goes to 0
  // and then to 2, so a held key wins. The other way round, the reset would wipe the key's value.
  AttackReseter();
  const engine::Input& input = runtime().input();
  for (std::size_t i = 0; i < kAttackKeys.size(); ++i) {
    // The lowest held key wins because the loop stops at the first one: with 2 and 5 held, index 1
    // writes 2 and key 5 is not looked at.
    if (!input.getKey(kAttackKeys[i])) continue;
    a->setInteger(kAttack, static_cast<int>(i) + 1);
    break;
  }
}

void ParticalController::onLateFrame() {
  // Copies the position only, so an effect keeps its own rotation. Pairs with an unset side are
  // skipped without logging, and inactive effects are moved too, so they are already near the bone
  // when activated.
  for (const auto& [effect, bone] : kFollowers) {
    engine::GameObject* e = (this->*effect).get();
    engine::GameObject* b = (this->*bone).get();
    if (e && b) e->transform().setPosition(b->transform().position());
  }
}

void ParticalController::onAttackButtonClicked(int index) {
  if (engine::Animator* a = machine()) a->setInteger(kAttack, index);
}

void ParticalController::AttackReseter() {
  engine::Animator* a = machine();
  if (a && a->currentStateHasTag(0, "BTN")) a->setInteger(kAttack, 0);
}

engine::GameObject* ParticalController::cloneAt(engine::GameObject* tpl, engine::GameObject* at,
                                                engine::Quat rot, std::string_view field) {
  // A null template was already reported by need() in the caller, so it returns quietly here.
  if (!tpl || tpl->activeSelf()) return nullptr;
  if (!at) {
    // The empty handle sends need() down its logging path, which reports the marker's field name
    // once.
    need({}, field);
    return nullptr;
  }
  engine::GameObject* copy = runtime().instantiate(*tpl, at->transform().position(), rot);
  // The copy comes from an inactive template, so it is switched on separately; the template stays
  // inactive and ready for the next call.
  if (copy) copy->setActive(true);
  return copy;
}

// The copy takes this object's rotation, whereas the other cloned effects pass the identity
// rotation.
void ParticalController::ActiveSmashGroundEffect() {
  cloneAt(need(SmashGroundMain, "SmashGroundMain"), SmashGroundPos.get(), transform().rotation(),
          "SmashGroundPos");
}

void ParticalController::DeActiveSmashGroundAttack() {
  hide(SmashGroundMain.get());
}

void ParticalController::ActiveHitGroundEffect() {
  cloneAt(need(HitGroundMain, "HitGroundMain"), HitGroundPos.get(), engine::Quat::identity(),
          "HitGroundPos");
}

void ParticalController::ActiveHitGroundHandEffect() {
  engine::GameObject* left = need(HitGroundLeftHand, "HitGroundLeftHand");
  // The left hand alone decides: if it is unset or already active, the right hand is left as it
  // is; otherwise the right is activated whatever its state.
  if (!inactive(left)) return;
  left->setActive(true);
  if (engine::GameObject* right = need(HitGroundRightHand, "HitGroundRightHand"))
    right->setActive(true);
}

void ParticalController::DeActiveHitGroundAttack() {
  hide(HitGroundMain.get());
  hide(HitGroundLeftHand.get());
  hide(HitGroundRightHand.get());
}

void ParticalController::ActiveThrowRayAttack() {
  engine::GameObject* ray = need(ThrowRayMain, "ThrowRayMain");
  if (inactive(ray)) ray->setActive(true);
}

void ParticalController::ActiveThrowRayHandAttack() {
  engine::GameObject* left = need(ThrowRayLeftHand, "ThrowRayLeftHand");
  if (!inactive(left)) return;
  left->setActive(true);
  if (engine::GameObject* right = need(ThrowRayRightHand, "ThrowRayRightHand"))
    right->setActive(true);
}

void ParticalController::ActiveStoneFromUpAttack() {
  engine::GameObject* copy =
      cloneAt(need(StoneFromUpMain, "StoneFromUpMain"), StoneFromUpPosition.get(),
              engine::Quat::identity(), "StoneFromUpPosition");
  // The copy is null when the template is active or an object is unset, so there may be nothing to
  // schedule for destruction.
  if (copy) runtime().destroy(copy, kStoneLifetime);
}

void ParticalController::ActiveStoneFromUpHandAttack() {
  engine::GameObject* right = need(StoneFromUpRightHand, "StoneFromUpRightHand");
  // Here the right hand is the gate, the reverse of the hit-ground and throw-ray pairs.
  if (!inactive(right)) return;
  right->setActive(true);
  if (engine::GameObject* left = need(StoneFromUpLeftHand, "StoneFromUpLeftHand"))
    left->setActive(true);
}

// Hides the template and the hand effects; copies already cloned keep running until their timed
// destruction.
void ParticalController::DeactiveStoneFromUp() {
  hide(StoneFromUpMain.get());
  hide(StoneFromUpRightHand.get());
  hide(StoneFromUpLeftHand.get());
}

void ParticalController::ActiveThrowIceAttack() {
  cloneAt(need(ThrowIceMain, "ThrowIceMain"), throwIcePos.get(), engine::Quat::identity(),
          "throwIcePos");
}

void ParticalController::DeactiveThrowIce() {
  hide(ThrowIceMain.get());
}

void ParticalController::ActiveHandParticlesAttack() {
  engine::GameObject* hand = need(ParticlesFromHandRightHand, "ParticlesFromHandRightHand");
  if (inactive(hand)) hand->setActive(true);
}

void ParticalController::DeactiveHandParticles() {
  hide(ParticlesFromHandRightHand.get());
}

// The field strings passed to need() match the names registered here, so a log line names the
// field as registered. Keep both in step when renaming.
void ParticalController::registerType(engine::TypeBuilder<ParticalController>& t) {
  using P = ParticalController;
  t.field("anim", &P::anim);
  t.field("RightHand", &P::RightHand);
  t.field("LeftHand", &P::LeftHand);
  t.field("Body", &P::Body);
  t.field("SmashGroundMain", &P::SmashGroundMain);
  t.field("SmashGroundPos", &P::SmashGroundPos);
  t.field("HitGroundMain", &P::HitGroundMain);
  t.field("HitGroundLeftHand", &P::HitGroundLeftHand);
  t.field("HitGroundRightHand", &P::HitGroundRightHand);
  t.field("HitGroundPos", &P::HitGroundPos);
  t.field("ThrowRayMain", &P::ThrowRayMain);
  t.field("ThrowRayLeftHand", &P::ThrowRayLeftHand);
  t.field("ThrowRayRightHand", &P::ThrowRayRightHand);
  t.field("StoneFromUpMain", &P::StoneFromUpMain);
  t.field("StoneFromUpLeftHand", &P::StoneFromUpLeftHand);
  t.field("StoneFromUpRightHand", &P::StoneFromUpRightHand);
  t.field("StoneFromUpPosition", &P::StoneFromUpPosition);
  t.field("ThrowIceMain", &P::ThrowIceMain);
  t.field("throwIcePos", &P::throwIcePos);
  t.field("ParticlesFromHandRightHand", &P::ParticlesFromHandRightHand);
  t.operation("onAttackButtonClicked", &P::onAttackButtonClicked);
  t.operation("AttackReseter", &P::AttackReseter);
  t.operation("ActiveSmashGroundEffect", &P::ActiveSmashGroundEffect);
  t.operation("DeActiveSmashGroundAttack", &P::DeActiveSmashGroundAttack);
  t.operation("ActiveHitGroundEffect", &P::ActiveHitGroundEffect);
  t.operation("ActiveHitGroundHandEffect", &P::ActiveHitGroundHandEffect);
  t.operation("DeActiveHitGroundAttack", &P::DeActiveHitGroundAttack);
  t.operation("ActiveThrowRayAttack", &P::ActiveThrowRayAttack);
  t.operation("ActiveThrowRayHandAttack", &P::ActiveThrowRayHandAttack);
  t.operation("ActiveStoneFromUpAttack", &P::ActiveStoneFromUpAttack);
  t.operation("ActiveStoneFromUpHandAttack", &P::ActiveStoneFromUpHandAttack);
  t.operation("DeactiveStoneFromUp", &P::DeactiveStoneFromUp);
  t.operation("ActiveThrowIceAttack", &P::ActiveThrowIceAttack);
  t.operation("DeactiveThrowIce", &P::DeactiveThrowIce);
  t.operation("ActiveHandParticlesAttack", &P::ActiveHandParticlesAttack);
  t.operation("DeactiveHandParticles", &P::DeactiveHandParticles);
}

}  // namespace game
