// The special attacks: the attack number from buttons and held keys and its "BTN" reset, the
// effect families (clones guarded by their template, in-place activation tested on one object,
// the stone copy's 7 s), the hand followers in the late tick, enabling, and a model without a
// state machine.
#include <gtest/gtest.h>

#include "combat/ParticalController.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Mode = engine::AnimatorConditionMode;
using Obj = engine::Handle<engine::GameObject> ParticalController::*;

// Plays a robot with a real Animator and a ParticalController whose object handles are filled with
// child markers and inactive effect objects. The fixture runs one frame at its end, so a test
// starts after the component's first frame. Tests act through keys, button clicks and direct
// calls, then read back the "Attack" number, the active flags, the positions and the number of
// copies. The Obj alias, a pointer to a handle field, lets loops and fx() choose a handle by its
// address.
class ParticalControllerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ctrl.addParameter("Attack", engine::AnimatorParamKind::Int);
    auto& base = ctrl.addLayer("Base");
    base.addState({.name = "Idle", .loop = true});
    // Each attack state lasts one second, carries the tag "BTN" and is entered from any state when
    // "Attack" equals its number: 3 leads to "Attack3". At exit time 1 it returns to "Idle". The
    // value 0 matches no transition, so a cleared number starts nothing.
    for (int i = 1; i <= 6; ++i) {
      const std::string name = "Attack" + std::to_string(i);
      base.addState({.name = name, .tags = {"BTN"}, .length = 1});
      base.addTransition({.fromAnyState = true,
                          .to = name,
                          .conditions = {{"Attack", Mode::Equals, static_cast<float>(i)}}});
      base.addTransition({.from = name, .to = "Idle", .hasExitTime = true, .exitTime = 1});
    }
    // A rotation other than zero lets the clone test see that a copy takes the robot's rotation.
    robot.transform().setEulerAngles({0, 90, 0});
    anim = &robot.addComponent<engine::Animator>(&ctrl);
    pc = &robot.addComponent<ParticalController>();
    for (auto [field, name] : {std::pair<Obj, const char*>{&ParticalController::RightHand, "R"},
                               {&ParticalController::LeftHand, "L"},
                               {&ParticalController::Body, "B"},
                               {&ParticalController::SmashGroundPos, "SmashPos"},
                               {&ParticalController::HitGroundPos, "HitPos"},
                               {&ParticalController::StoneFromUpPosition, "StonePos"},
                               {&ParticalController::throwIcePos, "IcePos"}}) {
      auto& o = rt.createObject(name, &robot);
      // The local x is the length of the name: "R" sits at (1, 1, 2) and "SmashPos" at (8, 1, 2).
      // The markers are children of the robot, so they move and turn with it.
      o.transform().setLocalPosition({static_cast<float>(std::string(name).size()), 1, 2});
      pc->*field = &o;
    }
    for (Obj field :
         {&ParticalController::SmashGroundMain, &ParticalController::HitGroundMain,
          &ParticalController::HitGroundLeftHand, &ParticalController::HitGroundRightHand,
          &ParticalController::ThrowRayMain, &ParticalController::ThrowRayLeftHand,
          &ParticalController::ThrowRayRightHand, &ParticalController::StoneFromUpMain,
          &ParticalController::StoneFromUpLeftHand, &ParticalController::StoneFromUpRightHand,
          &ParticalController::ThrowIceMain, &ParticalController::ParticlesFromHandRightHand}) {
      // The shared name matters: a clone of any of these is called "Fx(Clone)", which is what
      // copies() looks for. They start inactive because an active template blocks the cloning of
      // its family.
      auto& o = rt.createObject("Fx");
      o.setActive(false);
      pc->*field = &o;
    }
    rt.runFrame(kFrame);
  }
  int attack() const { return anim->getInteger("Attack"); }
  // Adds one for each live object whose name matches exactly, so the "Fx" templates are not
  // counted and a destroyed copy drops out.
  int copies() {
    int n = 0;
    rt.forEachObject([&](engine::GameObject& o) { n += o.name() == "Fx(Clone)"; });
    return n;
  }
  // Dereferences the handle without a test, so the field must be one that SetUp filled.
  engine::GameObject& fx(Obj field) { return *(pc->*field).get(); }

  engine::AnimatorController ctrl{"Robot"};
  engine::GameObject& robot = rt.createObject("Robot");
  engine::Animator* anim = nullptr;
  ParticalController* pc = nullptr;
};

TEST_F(ParticalControllerTest, OnePressPlaysOneAttackAndAHeldKeyKeepsSettingTheLowestNumber) {
  // The click comes between frames and takes effect in the next one. The frame after that finds a
  // "BTN" state playing and sets the number back to 0.
  pc->onAttackButtonClicked(3);
  rt.runFrame(kFrame);
  EXPECT_EQ(anim->currentStateName(), "Attack3");
  rt.runFrame(kFrame);
  EXPECT_EQ(attack(), 0) << "cleared while a \"BTN\" state plays";
  // Two seconds outlast the one-second state, so the robot has to be back in "Idle".
  run(2);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(attack(), 0) << "no key, no button: nothing sets it again";

  // The higher key goes down first, so reading 2 shows that the lowest number wins, not the
  // earliest press. Held keys write the number again every frame, which is why it stays 2 even
  // while the tagged state plays.
  rt.input().setKey(engine::Key::Alpha5, true);
  rt.input().setKey(engine::Key::Alpha2, true);
  for (int i = 0; i < 5; ++i) {
    rt.runFrame(kFrame);
    EXPECT_EQ(attack(), 2) << "frame " << i;
  }
  EXPECT_EQ(anim->currentStateName(), "Attack2");
}

TEST_F(ParticalControllerTest, ClonesAreGuardedByTheTemplateAndPlacedAtTheirMarkers) {
  pc->ActiveSmashGroundEffect();
  pc->ActiveSmashGroundEffect();
  EXPECT_EQ(copies(), 2) << "the guard looks at the template, not at earlier copies";
  engine::GameObject* copy = nullptr;
  // The walk keeps the last match. Either copy will do, since both were made at the same marker
  // with no frame between them.
  rt.forEachObject([&](engine::GameObject& o) {
    if (o.name() == "Fx(Clone)") copy = &o;
  });
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_NEAR(distance(copy->transform().position(), pc->SmashGroundPos->transform().position()), 0,
              1e-4f);
  EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-2f) << "the robot's rotation";

  // With this template active the hit ground call adds nothing and the count stays at 2, while the
  // ice family, whose own template is still inactive, adds the third copy.
  fx(&ParticalController::HitGroundMain).setActive(true);
  pc->ActiveHitGroundEffect();
  EXPECT_EQ(copies(), 2) << "an active template blocks its family";
  pc->ActiveThrowIceAttack();
  EXPECT_EQ(copies(), 3);

  pc->ActiveStoneFromUpAttack();
  EXPECT_EQ(copies(), 4);
  // The stone copy is the fourth. At 6.9 s it is still there and at 7.1 s it is gone, while the
  // other three outlive it.
  run(6.9f);
  EXPECT_EQ(copies(), 4);
  run(0.2f);
  EXPECT_EQ(copies(), 3) << "the stone copy goes 7 s after it was made";
}

TEST_F(ParticalControllerTest, InPlaceFamiliesTestOneObjectAndEnablingHidesOnlyThreeFamilies) {
  fx(&ParticalController::HitGroundLeftHand).setActive(true);
  pc->ActiveHitGroundHandEffect();
  EXPECT_FALSE(fx(&ParticalController::HitGroundRightHand).activeSelf())
      << "the left hand is active, so nothing is activated";
  pc->ActiveThrowRayHandAttack();
  pc->ActiveThrowRayAttack();
  pc->ActiveStoneFromUpHandAttack();
  pc->ActiveHandParticlesAttack();
  for (Obj on :
       {&ParticalController::ThrowRayLeftHand, &ParticalController::ThrowRayRightHand,
        &ParticalController::ThrowRayMain, &ParticalController::StoneFromUpLeftHand,
        &ParticalController::StoneFromUpRightHand, &ParticalController::ParticlesFromHandRightHand})
    EXPECT_TRUE(fx(on).activeSelf());
  pc->DeactiveStoneFromUp();
  EXPECT_FALSE(fx(&ParticalController::StoneFromUpRightHand).activeSelf());

  // Together with the left hand hit effect, still active from the first step, this gives each of
  // the three hidden families something to hide. The ray and hand particles also stay active up to
  // here, to show that enabling leaves them alone.
  fx(&ParticalController::SmashGroundMain).setActive(true);
  fx(&ParticalController::ThrowIceMain).setActive(true);
  pc->setEnabled(false);
  pc->setEnabled(true);
  for (Obj off : {&ParticalController::SmashGroundMain, &ParticalController::HitGroundMain,
                  &ParticalController::HitGroundLeftHand, &ParticalController::HitGroundRightHand,
                  &ParticalController::ThrowIceMain})
    EXPECT_FALSE(fx(off).activeSelf());
  EXPECT_TRUE(fx(&ParticalController::ThrowRayMain).activeSelf());
  EXPECT_TRUE(fx(&ParticalController::ParticlesFromHandRightHand).activeSelf());
}

TEST_F(ParticalControllerTest, HandEffectsFollowTheirBonesInTheLateTickActiveOrNot) {
  // The markers move with the robot as its children, but the effects have no parent, so they can
  // reach the new place only by having the position copied to them.
  robot.transform().setPosition({10, 0, -4});
  // 30 degrees differs from the robot's 90, so a copied rotation would show.
  fx(&ParticalController::ThrowRayMain).transform().setEulerAngles({0, 30, 0});
  rt.runFrame(kFrame);
  const struct {
    Obj effect, bone;
  } pairs[] = {{&ParticalController::HitGroundLeftHand, &ParticalController::LeftHand},
               {&ParticalController::HitGroundRightHand, &ParticalController::RightHand},
               {&ParticalController::ThrowRayMain, &ParticalController::Body},
               {&ParticalController::StoneFromUpLeftHand, &ParticalController::LeftHand},
               {&ParticalController::StoneFromUpRightHand, &ParticalController::RightHand},
               {&ParticalController::ParticlesFromHandRightHand, &ParticalController::RightHand}};
  for (const auto& p : pairs)
    EXPECT_NEAR(distance(fx(p.effect).transform().position(), fx(p.bone).transform().position()), 0,
                1e-4f);
  EXPECT_NEAR(fx(&ParticalController::ThrowRayMain).transform().eulerAngles().y, 30, 1e-2f)
      << "rotation untouched";
}

TEST_F(ParticalControllerTest, AModelWithoutAStateMachineLogsOnceAndTurnsItOff) {
  auto& bare = rt.createObject("Bare");
  auto& lone = bare.addComponent<ParticalController>();
  engine::Log::get().mark();
  run(0.5f);
  // This click comes after the component has turned itself off. The single log line therefore
  // covers half a second of frames and a press.
  lone.onAttackButtonClicked(2);
  EXPECT_FALSE(lone.enabled());
  EXPECT_EQ(engine::Log::get().count("no animation state machine"), 1u);
}

}  // namespace
}  // namespace game
