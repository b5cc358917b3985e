// The colour attacks: the five virtual buttons set their bools only in the frame of the press,
// the followers copy positions in the late tick, the ice is placed once, enabling hides all ten
// effects, the operations activate in place, and empty references are skipped.
#include <gtest/gtest.h>

#include <string>

#include "combat/ParticleEffect.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Obj = engine::Handle<engine::GameObject> ParticleEffect::*;

// Drives a ParticleEffect and an Animator on one model through virtual buttons and direct calls,
// and reads back five bools, the effects' positions and their active flags. The order of this
// table fixes the digits of bools(): "10001" means that "Attack" and "RedAttack" are set. The
// table of effects below serves both to create the objects and to check that all ten are hidden.
constexpr const char* kBools[] = {"Attack", "GreenAttack", "IceAttack", "PinkAttack", "RedAttack"};
constexpr Obj kEffects[] = {&ParticleEffect::EffectBlue,
                            &ParticleEffect::BlueRayHandOptimized,
                            &ParticleEffect::Effect20_Hand,
                            &ParticleEffect::Effect20_HandLeft,
                            &ParticleEffect::Effect20_Optimized,
                            &ParticleEffect::EffectIce22,
                            &ParticleEffect::Add,
                            &ParticleEffect::PinkEffect16,
                            &ParticleEffect::EffectRed,
                            &ParticleEffect::RedRayHandOptimized};

// Wires the model while it is inactive and then activates it, so a test starts with the references
// filled and the effects already hidden.
class ParticleEffectTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const char* name : kBools) ctrl.addParameter(name, engine::AnimatorParamKind::Bool);
    ctrl.addLayer("Base").addState({.name = "Idle", .loop = true});
    model.setActive(false);  // as a scene load: references first, then the hooks
    anim = &model.addComponent<engine::Animator>(&ctrl);
    pe = &model.addComponent<ParticleEffect>();
    float x = 1;
    // The points get local x from 1 to 5 in list order, so no two share a place and an effect that
    // follows the wrong point fails its check. "PunchAttach", for example, is at (3, 1, 0).
    for (Obj point :
         {&ParticleEffect::PlayerRightHandPoint, &ParticleEffect::PlayerAttchPoint,
          &ParticleEffect::PunchAttach, &ParticleEffect::IceAttach, &ParticleEffect::Body}) {
      auto& o = rt.createObject("Point", &model);
      o.transform().setLocalPosition({x++, 1, 0});
      pe->*point = &o;
    }
    // The effects are made without a parent, so moving the model does not carry them along.
    for (Obj effect : kEffects) pe->*effect = &rt.createObject("Fx");
    model.setActive(true);
  }
  std::string bools() {
    std::string out;
    for (const char* name : kBools) out += anim->getBool(name) ? '1' : '0';
    return out;
  }
  engine::Vec3 at(Obj o) { return (pe->*o)->transform().position(); }

  engine::AnimatorController ctrl{"Colours"};
  engine::GameObject& model = rt.createObject("Model");
  engine::Animator* anim = nullptr;
  ParticleEffect* pe = nullptr;
};

TEST_F(ParticleEffectTest, ButtonsSetTheirBoolsInTheFrameOfThePressOnly) {
  rt.input().setVirtual("H", true);
  rt.input().setVirtual("O", true);
  rt.runFrame(kFrame);
  EXPECT_EQ(bools(), "10001");
  // The buttons stay down across the next frame, so a bool that came back would show that holding
  // counts as a press.
  pe->AttackReseter();
  rt.runFrame(kFrame);
  EXPECT_EQ(bools(), "00000") << "held buttons do not set them again";
  rt.input().setVirtual("H", false);
  rt.input().setVirtual("O", false);
  for (const char* b : {"U", "L", "K"}) rt.input().setVirtual(b, true);
  rt.runFrame(kFrame);
  EXPECT_EQ(bools(), "01110");
  // Each call clears its own bool and no other: "01110" loses its third and fourth digits, and the
  // green one stays set.
  pe->IceAttackFalse();
  pe->PinkAttackDelya();
  EXPECT_EQ(bools(), "01000");
}

TEST_F(ParticleEffectTest, FollowersCopyPositionsAndTheIceIsPlacedOnceAtThePress) {
  model.transform().setPosition({5, 0, 5});
  rt.input().setVirtual("L", true);
  engine::Log::get().mark();
  rt.runFrame(kFrame);
  // The place is kept before the model moves on. The model is at (5, 0, 5) and the point at local
  // (4, 1, 0), which gives (9, 1, 5).
  const engine::Vec3 icePlace = at(&ParticleEffect::IceAttach);
  EXPECT_NEAR(distance(at(&ParticleEffect::EffectIce22), icePlace), 0, 1e-4f);
  EXPECT_EQ(engine::Log::get().count("enter"), 1u);
  // The ice point is now at (-16, 1, 0), far from the ice. The button is still held for these 0.2
  // s, so neither moving the model nor holding the button may place the ice or write "enter"
  // again.
  model.transform().setPosition({-20, 0, 0});
  run(0.2f);
  EXPECT_NEAR(distance(at(&ParticleEffect::EffectIce22), icePlace), 0, 1e-4f) << "stays put";
  EXPECT_EQ(engine::Log::get().count("enter"), 1u);
  const struct {
    Obj effect, point;
  } pairs[] = {{&ParticleEffect::EffectBlue, &ParticleEffect::PlayerAttchPoint},
               {&ParticleEffect::BlueRayHandOptimized, &ParticleEffect::PlayerRightHandPoint},
               {&ParticleEffect::Effect20_Optimized, &ParticleEffect::PunchAttach},
               {&ParticleEffect::PinkEffect16, &ParticleEffect::Body},
               {&ParticleEffect::EffectRed, &ParticleEffect::PlayerAttchPoint},
               {&ParticleEffect::RedRayHandOptimized, &ParticleEffect::PlayerRightHandPoint}};
  for (const auto& p : pairs) EXPECT_NEAR(distance(at(p.effect), at(p.point)), 0, 1e-4f);
  EXPECT_NE(at(&ParticleEffect::Effect20_Hand).x, at(&ParticleEffect::PunchAttach).x)
      << "the green hand effects are not moved";
}

TEST_F(ParticleEffectTest, EnablingHidesAllTenAndOperationsActivateInPlace) {
  EXPECT_FALSE((pe->*kEffects[0])->activeSelf());
  pe->BlueEffect();
  // The second call must leave the effect active, so the operation sets the flag and does not
  // toggle it.
  pe->BlueEffect();
  pe->PunchCharacterEffectLeft();
  pe->AdditionalIceEffect();
  pe->RedCharacterEffect();
  EXPECT_TRUE(pe->EffectBlue->activeSelf());
  EXPECT_TRUE(pe->Effect20_HandLeft->activeSelf());
  EXPECT_TRUE(pe->Add->activeSelf());
  EXPECT_TRUE(pe->RedRayHandOptimized->activeSelf());
  // Switching the model off and on runs the enabling step again, now with several effects active.
  model.setActive(false);
  model.setActive(true);
  for (Obj effect : kEffects) EXPECT_FALSE((pe->*effect)->activeSelf());
}

TEST_F(ParticleEffectTest, EmptyReferencesAreSkippedAndTheOtherAttacksStillPlay) {
  // These gaps touch three paths: the blue operation has no object, the blue and red followers
  // have no point, and the ice press has no place to copy.
  pe->EffectBlue.reset();
  pe->PlayerAttchPoint.reset();
  pe->IceAttach.reset();
  pe->BlueEffect();
  pe->RedEffect();
  rt.input().setVirtual("L", true);
  run(0.1f);
  EXPECT_TRUE(pe->EffectRed->activeSelf());
  EXPECT_FALSE(pe->isOn) << "the press is consumed";
  // The hiding step has to pass over the empty blue handle and still reach the red effect.
  model.setActive(false);
  model.setActive(true);
  EXPECT_FALSE(pe->EffectRed->activeSelf());
}

}  // namespace
}  // namespace game
