/*
 * Turns button presses into animation bools and shows effect objects on request, keeping several
 * of them on attach points. onFrame() raises the bools, while the clearing operations and
 * AttackReseter() lower them; the show operations work independently of both. An "L" press also
 * raises isOn, the flag that passes from onFrame() to onLateFrame() and is used up there to place
 * the ice effect. Enabled instances sit in a shared list of raw pointers, joined in onEnable() and
 * left in onDisable() and the destructor, from which live() picks one.
 */
#include "combat/ParticleEffect.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace game {

namespace {

using Ref = engine::Handle<engine::GameObject> ParticleEffect::*;

/// Hidden when enabled, in order.
constexpr std::array<Ref, 10> kEffects{
    &ParticleEffect::EffectBlue,
    &ParticleEffect::BlueRayHandOptimized,
    &ParticleEffect::Effect20_Hand,
    &ParticleEffect::Effect20_HandLeft,
    &ParticleEffect::Effect20_Optimized,
    &ParticleEffect::EffectIce22,
    &ParticleEffect::Add,
    &ParticleEffect::PinkEffect16,
    &ParticleEffect::EffectRed,
    &ParticleEffect::RedRayHandOptimized,
};

// Holds member pointers rather than objects, so one constant table serves every instance;
// onLateFrame() applies them to its own object.
struct Follow {
  Ref effect;
  Ref point;
};
/// The late tick's followers before and after the ice placement.
constexpr std::array<Follow, 3> kBeforeIce{{
    {&ParticleEffect::EffectBlue, &ParticleEffect::PlayerAttchPoint},
    {&ParticleEffect::BlueRayHandOptimized, &ParticleEffect::PlayerRightHandPoint},
    {&ParticleEffect::Effect20_Optimized, &ParticleEffect::PunchAttach},
}};
constexpr std::array<Follow, 3> kAfterIce{{
    {&ParticleEffect::PinkEffect16, &ParticleEffect::Body},
    {&ParticleEffect::EffectRed, &ParticleEffect::PlayerAttchPoint},
    {&ParticleEffect::RedRayHandOptimized, &ParticleEffect::PlayerRightHandPoint},
}};

struct Button {
  std::string_view name;
  std::string_view parameter;
};
// Each row ties a virtual button to the bool it raises. AttackReseter() walks the same rows, so a
// button added here is also cleared there.
constexpr std::array<Button, 5> kButtons{{
    {"H", "Attack"},
    {"U", "GreenAttack"},
    {"L", "IceAttack"},
    {"K", "PinkAttack"},
    {"O", "RedAttack"},
}};

/// The enabled ones, in the order they were enabled.
std::vector<ParticleEffect*>& enabledList() {
  // A function-local static is built on first use, so the list exists before an instance joins it.
  // The pointers do not own their objects.
  static std::vector<ParticleEffect*> list;
  return list;
}

// An unset effect is skipped without a log line, so an animation event for an effect the model
// lacks does nothing.
void show(const engine::Handle<engine::GameObject>& ref) {
  if (engine::GameObject* o = ref.get()) o->setActive(true);
}

}  // namespace

// Removes the pointer in case it is still listed, since live() would otherwise follow a dangling
// one. If onDisable() already removed it, erase gets an empty range.
ParticleEffect::~ParticleEffect() {
  auto& list = enabledList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

ParticleEffect* ParticleEffect::live() {
  // Being listed is not enough, so the state is tested at each call. An instance that is disabled
  // and enabled again rejoins at the end: with A and B enabled in that order, cycling A makes B
  // the answer.
  for (ParticleEffect* p : enabledList())
    if (p->isActiveAndEnabled()) return p;
  return nullptr;
}

engine::Animator* ParticleEffect::machine() {
  // Makes no component search of its own; onCreate() is where anim is filled.
  if (engine::Animator* a = anim.get()) return a;
  if (!session_->warnedAnim) {
    session_->warnedAnim = true;
    engine::log("ParticleEffect on '" + gameObject().path() +
                "': no animation state machine; its attacks are off");
  }
  return nullptr;
}

void ParticleEffect::setParameter(std::string_view name, bool value) {
  if (engine::Animator* a = machine()) a->setBool(name, value);
}

void ParticleEffect::onCreate() {
  anim = gameObject().getComponent<engine::Animator>();
}

void ParticleEffect::onEnable() {
  for (Ref effect : kEffects)
    if (engine::GameObject* o = (this->*effect).get()) o->setActive(false);
  auto& list = enabledList();
  // The search keeps an instance from being listed twice if enabling runs again without a disable
  // in between.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void ParticleEffect::onDisable() {
  auto& list = enabledList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ParticleEffect::onFrame() {
  engine::Animator* a = machine();
  if (!a) {
    // Switching off here means the missing state machine is not checked again on each tick, and
    // the buttons are not read.
    setEnabled(false);
    return;
  }
  const engine::Input& input = runtime().input();
  for (const Button& b : kButtons) {
    // The loop does not stop at the first press, so presses in one frame add up: "H" and "K"
    // together set both "Attack" and "PinkAttack".
    if (!input.getButtonDown(b.name)) continue;
    a->setBool(b.parameter, true);
    if (b.name == "L") isOn = true;
  }
}

void ParticleEffect::onLateFrame() {
  auto follow = [this](const Follow& f) {
    engine::GameObject* e = (this->*f.effect).get();
    engine::GameObject* p = (this->*f.point).get();
    if (e && p) e->transform().setPosition(p->transform().position());
  };
  for (const Follow& f : kBeforeIce) follow(f);
  // The ice effect is placed once per press and is not moved here again until the next, unlike the
  // followers. It is positioned even while inactive; ActivateIceAttack() shows it separately.
  if (isOn) {
    engine::GameObject* ice = EffectIce22.get();
    engine::GameObject* at = IceAttach.get();
    // The press is consumed even when a reference is missing, so it cannot fire later.
    isOn = false;
    if (ice && at) {
      ice->transform().setPosition(at->transform().position());
      engine::log("enter");
    }
  }
  for (const Follow& f : kAfterIce) follow(f);
}

void ParticleEffect::BlueEffect() {
  show(EffectBlue);
}
void ParticleEffect::BlueCharacterEffect() {
  show(BlueRayHandOptimized);
}
void ParticleEffect::PunchCharacterEffectActivate() {
  show(Effect20_Optimized);
}
void ParticleEffect::PunchCharacterEffectTwo() {
  show(Effect20_Hand);
}
void ParticleEffect::PunchCharacterEffectLeft() {
  show(Effect20_HandLeft);
}
void ParticleEffect::ActivateIceAttack() {
  show(EffectIce22);
}
void ParticleEffect::AdditionalIceEffect() {
  show(Add);
}
void ParticleEffect::PinkTypeEffect() {
  show(PinkEffect16);
}
void ParticleEffect::RedEffect() {
  show(EffectRed);
}
void ParticleEffect::RedCharacterEffect() {
  show(RedRayHandOptimized);
}
void ParticleEffect::IceAttackFalse() {
  setParameter("IceAttack", false);
}
void ParticleEffect::PinkAttackFalse() {
  setParameter("PinkAttack", false);
}
// Clears the bool at once, exactly as PinkAttackFalse() does; both names are registered as
// operations.
void ParticleEffect::PinkAttackDelya() {
  setParameter("PinkAttack", false);
}
void ParticleEffect::AttackReseter() {
  // Without a state machine the five calls log one line at most, because machine() remembers its
  // warning.
  for (const Button& b : kButtons) setParameter(b.parameter, false);
}

void ParticleEffect::registerType(engine::TypeBuilder<ParticleEffect>& t) {
  using P = ParticleEffect;
  t.field("PlayerRightHandPoint", &P::PlayerRightHandPoint);
  t.field("PlayerAttchPoint", &P::PlayerAttchPoint);
  t.field("BlueRayHandOptimized", &P::BlueRayHandOptimized);
  t.field("EffectBlue", &P::EffectBlue);
  t.field("PunchAttach", &P::PunchAttach);
  t.field("Effect20_HandLeft", &P::Effect20_HandLeft);
  t.field("Effect20_Hand", &P::Effect20_Hand);
  t.field("Effect20_Optimized", &P::Effect20_Optimized);
  t.field("EffectIce22", &P::EffectIce22);
  t.field("Add", &P::Add);
  t.field("IceAttach", &P::IceAttach);
  t.field("PinkEffect16", &P::PinkEffect16);
  t.field("Body", &P::Body);
  t.field("RedRayHandOptimized", &P::RedRayHandOptimized);
  t.field("EffectRed", &P::EffectRed);
  t.field("anim", &P::anim);
  t.field("isOn", &P::isOn);
  t.operation("BlueEffect", &P::BlueEffect);
  t.operation("BlueCharacterEffect", &P::BlueCharacterEffect);
  t.operation("PunchCharacterEffectActivate", &P::PunchCharacterEffectActivate);
  t.operation("PunchCharacterEffectTwo", &P::PunchCharacterEffectTwo);
  t.operation("PunchCharacterEffectLeft", &P::PunchCharacterEffectLeft);
  t.operation("ActivateIceAttack", &P::ActivateIceAttack);
  t.operation("AdditionalIceEffect", &P::AdditionalIceEffect);
  t.operation("PinkTypeEffect", &P::PinkTypeEffect);
  t.operation("RedEffect", &P::RedEffect);
  t.operation("RedCharacterEffect", &P::RedCharacterEffect);
  t.operation("IceAttackFalse", &P::IceAttackFalse);
  t.operation("PinkAttackFalse", &P::PinkAttackFalse);
  t.operation("PinkAttackDelya", &P::PinkAttackDelya);
  t.operation("AttackReseter", &P::AttackReseter);
  t.operation("ActivateAdditionalEffect", &P::ActivateAdditionalEffect);
  t.operation("RaycasterOn", &P::RaycasterOn);
}

}  // namespace game
