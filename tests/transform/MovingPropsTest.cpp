// The drones and moving props: the chasing drone's range, force, rotors and gun; the tyre
// spinner; the fan's per-frame turn; the curve turner; the turning camera; the sun's orbit; and
// which of them stand still while the game is paused.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/WeaponLauncher.h"
#include "tests/engine/MathExpect.h"
#include "tests/support/GameTest.h"
#include "transform/CameraRotator.h"
#include "transform/FanRotatoe.h"
#include "transform/FollowBehaviour.h"
#include "transform/HeliRotorController.h"
#include "transform/Rotator.h"
#include "transform/Sun.h"
#include "transform/TyreRotate.h"

namespace game {
namespace {

using engine::GameObject;

// Builds each prop in code, steps the runtime and checks rotor speeds, velocities or orientations.
// The drone needs the physics world, because its chase moves a rigid body, and it starts chasing
// only after a trigger entry, which `enter` delivers directly without waiting for a real overlap.
// The remaining props need just their component and a few field values.
class Props : public GameTest {
 protected:
  engine::PhysicsWorld world{rt};
  HeliRotorController* spinner(const char* name, GameObject* parent) {
    return &rt.createObject(name, parent).addComponent<HeliRotorController>();
  }
  /// A drone with four rotors and a gun, chasing a target 10 m along +X.
  FollowBehaviour* drone() {
    GameObject& o = rt.createObject("Drone");
    auto& body = o.addComponent<engine::Rigidbody>();
    // Without gravity, a change of velocity comes from the chase and not from falling.
    body.setUseGravity(false);
    o.addComponent<engine::BoxCollider>();
    auto& f = o.addComponent<FollowBehaviour>();
    f.goTarget = &rt.createObject("Target");
    f.goTarget->transform().setPosition({10, 0, 0});
    f.MainRotorController = spinner("Main", &o);
    f.SubRotorController = spinner("Tail", &o);
    f.MainRotorController1 = spinner("Main1", &o);
    f.SubRotorController1 = spinner("Tail1", &o);
    f.weapon = &o.addComponent<platform::WeaponLauncher>();
    return &f;
  }
  void enter(GameObject& target, const char* tag) {
    GameObject& other = rt.createObject("Other");
    other.setTag(tag);
    other.transform().setPosition({0, -50, 0});  // out of the drone's way
    auto& c = other.addComponent<engine::BoxCollider>();
    engine::PhysicsDispatch::deliverTrigger(target, c, true);
  }
};

TEST_F(Props, DroneChasesOnlyOnceInRangeAndNeverStops) {
  FollowBehaviour* f = drone();
  f->value = 30;
  // The target is set and the rotor factor is 30, but with no entry yet nothing may move in this
  // half second.
  run(0.5f);
  EXPECT_EQ(f->rAgent.get(), f->gameObject().getComponent<engine::Rigidbody>());
  EXPECT_EQ(f->MainRotorController->RotarSpeed(), 0);
  EXPECT_EQ(f->rAgent->velocity().x, 0);

  // An entry by an object with another tag must not start the chase; only the "Drone" tag further
  // down does.
  enter(f->gameObject(), "Player");
  run(0.1f);
  EXPECT_FALSE(f->isInRange);

  enter(f->gameObject(), "Drone");
  EXPECT_TRUE(f->isInRange);
  run(0.5f);
  // Main rotors run at 80 times `value` and tail rotors at 40 times: 30 gives 2400 and 1200, both
  // below the spinner's limit of 3000.
  EXPECT_EQ(f->MainRotorController->RotarSpeed(), 2400);
  EXPECT_EQ(f->MainRotorController1->RotarSpeed(), 2400);
  EXPECT_EQ(f->SubRotorController->RotarSpeed(), 1200);
  EXPECT_EQ(f->SubRotorController1->RotarSpeed(), 1200);
  EXPECT_GT(f->rAgent->velocity().x, 0);

  // The target moves away behind the drone: it turns after it and keeps going.
  f->goTarget->transform().setPosition({-1000, 0, 0});
  // A second entry while the drone is already chasing must leave `isInRange` set and not switch it
  // over.
  enter(f->gameObject(), "Drone");
  run(3);
  EXPECT_TRUE(f->isInRange);
  // The drone was moving along +X, so a negative velocity shows that it braked, turned and now
  // heads for the target at -1000.
  EXPECT_LT(f->rAgent->velocity().x, 0);
}

TEST_F(Props, DefaultRotorFactorRunsTheSpinnersFlatOut) {
  FollowBehaviour* f = drone();
  // The range flag is set directly, as only the rotor speeds matter here.
  f->isInRange = true;
  GameObject& car = rt.createObject("Car");
  auto& tyres = car.addComponent<TyreRotate>();
  tyres.MainRotorController = spinner("Front", &car);
  tyres.SubRotorController = spinner("Rear", &car);
  run(0.1f);
  // `value` is left at its default, for which even the tail's factor of 40 reaches the limit of
  // 3000. The later value of 10 gives 800 and 400 and shows that the factors apply below that
  // limit.
  EXPECT_EQ(f->MainRotorController->RotarSpeed(), 3000);
  EXPECT_EQ(f->SubRotorController->RotarSpeed(), 3000);
  EXPECT_EQ(tyres.MainRotorController->RotarSpeed(), 3000);
  tyres.value = 10;
  run(0.1f);
  EXPECT_EQ(tyres.MainRotorController->RotarSpeed(), 800);
  EXPECT_EQ(tyres.SubRotorController->RotarSpeed(), 400);
}

TEST_F(Props, FanTurnsPerFrameEvenWhilePaused) {
  GameObject& o = rt.createObject("Fan");
  auto& fan = o.addComponent<FanRotatoe>();
  fan.y = true;
  rt.setTimeScale(0);
  // Six frames turn the fan 30 degrees, 5 a frame. The step is not multiplied by time, so a time
  // scale of 0 does not stop it.
  for (int i = 0; i < 6; ++i) rt.runFrame(kFrame);
  engine::test::expectNear(o.transform().localRotation(), engine::Quat::euler(0, 30, 0), 1e-4f);
}

TEST_F(Props, CurveTurnerTurnsByTheCurveAndLevelsTheObject) {
  GameObject& o = rt.createObject("Turner");
  // The tilt about X and Z is there to be lost: the expected rotation below has only the turn
  // about Y.
  o.transform().setEulerAngles({10, 0, 5});
  auto& turner = o.addComponent<Rotator>();
  turner.curve = engine::AnimationCurve::constant(1);
  turner.speed = 2;  // 2 degrees a frame
  // Ten frames at curve value 1 and speed 2 give 20 degrees, while `time` adds up the frame steps.
  for (int i = 0; i < 10; ++i) rt.runFrame(kFrame);
  engine::test::expectNear(o.transform().rotation(), engine::Quat::euler(0, 20, 0), 1e-3f);
  EXPECT_NEAR(turner.time, 10 * kFrame, 1e-5f);
  // A curve that falls to 0 after 1 s stops it there.
  turner.curve = engine::AnimationCurve::linear(0, 1, 1, 0);
  // `time` carries over from the first part, so after these 2 s it is well past the curve's end at
  // 1 s, where the value stays 0.
  run(2);
  const engine::Quat stopped = o.transform().rotation();
  run(1);
  engine::test::expectNear(o.transform().rotation(), stopped, 1e-5f);
}

TEST_F(Props, TimeScaledPropsStandStillWhilePaused) {
  GameObject& cam = rt.createObject("Camera");
  cam.addComponent<CameraRotator>().speed = 90;
  GameObject& turnerObject = rt.createObject("Turner");
  auto& turner = turnerObject.addComponent<Rotator>();
  turner.curve = engine::AnimationCurve::constant(1);
  turner.speed = 1;
  GameObject& sun = rt.createObject("Sun");
  // The starting distance of 100 from the origin is the radius that the orbit must keep.
  sun.transform().setPosition({0, 0, 100});
  sun.addComponent<Sun>();

  run(1);
  // One second: the camera has turned 90 degrees, the sun 10 degrees of its orbit.
  engine::test::expectNear(cam.transform().rotation(), engine::Quat::euler(0, 90, 0), 1e-3f);
  const engine::Vec3 sunAt = sun.transform().position();
  EXPECT_NEAR(sunAt.length(), 100, 1e-2f);
  // The sun moves from +Z towards -Y, so the angle is measured with y negated to make the turn
  // positive.
  EXPECT_NEAR(std::atan2(-sunAt.y, sunAt.z) * engine::kRadToDeg, 10, 0.3f);
  // The sun's forward direction points from its place back to the origin.
  engine::test::expectNear(sun.transform().forward(), -sunAt.normalized(), 1e-3f);

  rt.setTimeScale(0);
  const engine::Quat camAt = cam.transform().rotation();
  const engine::Quat turnerAt = turnerObject.transform().rotation();
  // The turner also moves by a fixed amount per frame, yet unlike the fan it must stand still
  // here.
  run(1);
  engine::test::expectNear(cam.transform().rotation(), camAt, 1e-6f);
  engine::test::expectNear(turnerObject.transform().rotation(), turnerAt, 1e-6f);
  engine::test::expectNear(sun.transform().position(), sunAt, 1e-6f);
}

}  // namespace
}  // namespace game
