// The car on Bullet's ray-cast vehicle: a driven car accelerates, reverses and steers; a parked
// (disabled) car stays put; the mobile control mode picks which input steers; the wheels come
// back when the car does; the engine hums while the car is driven, higher as it goes faster.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/camera/CarCamera.h"
#include "platform/car/CarController.h"
#include "platform/car/CarTypes.h"
#include "platform/minimap/Minimap.h"

namespace platform {
namespace {

using engine::Key;
using engine::Vec3;

// Gives most tests a new runtime with a ground plane and a 1200 kg box car, feeds in keys, touches
// or control values, advances time in fixed steps and checks what the controller and the body
// report. The control mode is a static of CarController, so it outlives a test; the fixture saves
// it on construction and puts it back on destruction. The last test does not use the fixture: it
// registers types, loads a scene from content and checks the car, the cameras and the trigger
// volumes together.
class CarTest : public testing::Test {
 protected:
  // The body runs once all members are initialised, so the physics world already exists when the
  // ground and the car get their colliders. The car starts at height 1 and first has to drop onto
  // its wheels.
  CarTest() : savedMode_(CarController::mobileControlMode) {
    rt.createObject("Ground").addComponent<engine::MeshCollider>().setPlane({400, 400});
    car = &rt.createObject("Car");
    car->transform().setPosition({0, 1, 0});
    car->addComponent<engine::Rigidbody>().setMass(1200);
    car->addComponent<engine::BoxCollider>().setSize({1.8f, 0.6f, 4});
    controller = &car->addComponent<CarController>();
  }
  ~CarTest() override { CarController::mobileControlMode = savedMode_; }

  // Runs whole fixed frames. Rounding matters: a float quotient just under a whole number would
  // lose a frame if it were cut off. A call with kFixedDelta itself gives exactly one frame.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / engine::Runtime::kFixedDelta)); ++i)
      rt.runFrame(engine::Runtime::kFixedDelta);
  }
  /// Heading on the ground, degrees (0 along +Z, positive toward +X).
  float heading() const {
    Vec3 f = car->transform().forward();
    // With x as the first argument the angle is measured from +Z: a forward of (0, 0, 1) gives 0
    // and (1, 0, 0) gives 90.
    return std::atan2(f.x, f.z) * engine::kRadToDeg;
  }

  engine::Runtime rt;
  // Must stay below rt, which it is built on; members are destroyed in reverse order, so the world
  // goes before the runtime.
  engine::PhysicsWorld world{rt};
  engine::GameObject* car;
  CarController* controller;

 private:
  int savedMode_;
};

TEST_F(CarTest, SettlesOnItsWheels) {
  seconds(2);
  EXPECT_TRUE(controller->hasWheels());
  EXPECT_EQ(controller->wheelsOnGround(), 4);
  // Origin above the ground by mount height, compressed spring and wheel radius.
  float y = car->transform().position().y;
  // The car was placed at 1, so the upper bound shows that it came down and the lower one that the
  // springs carry it.
  EXPECT_GT(y, 0.7f);
  EXPECT_LT(y, 0.95f);
  EXPECT_NEAR(controller->speed(), 0, 0.05);
}

TEST_F(CarTest, ADrivenCarAcceleratesReversesAndSteers) {
  seconds(1);
  rt.input().setKey(Key::W, true);
  seconds(3);
  EXPECT_EQ(controller->throttle(), 1);
  float forward = controller->speed();
  // At 3.5 m/s² three seconds would give 10.5 m/s and 15.75 m, so this bound of 6 and the 8 for
  // the distance leave room for a slower start.
  EXPECT_GT(forward, 6) << "about 3.5 m/s² for three seconds";
  EXPECT_GT(car->transform().position().z, 8);
  EXPECT_NEAR(heading(), 0, 2);

  // W stays held, because a standing car would not change its heading however far the wheels turn.
  rt.input().setKey(Key::D, true);
  seconds(2);
  EXPECT_EQ(controller->steer(), 1);
  EXPECT_GT(heading(), 30) << "steering right turns toward +X";
  rt.input().setKey(Key::D, false);
  rt.input().setKey(Key::W, false);

  // S brakes to a stop, then reverses.
  rt.input().setKey(Key::S, true);
  // The car still rolls forward out of the turn, so this time covers both braking and backing up.
  // Speed is signed: a value below -1 is real backward motion.
  seconds(6);
  EXPECT_EQ(controller->throttle(), -1);
  EXPECT_LT(controller->speed(), -1);
}

TEST_F(CarTest, SpaceBrakesToAStop) {
  seconds(1);
  // The arrow key drives here instead of W, so the run covers the second binding too.
  rt.input().setKey(Key::UpArrow, true);
  seconds(3);
  rt.input().setKey(Key::UpArrow, false);
  rt.input().setKey(Key::Space, true);
  seconds(3);
  EXPECT_EQ(controller->brake(), 1);
  EXPECT_NEAR(controller->speed(), 0, 0.1);
}

TEST_F(CarTest, AParkedCarIgnoresInputAndStaysPut) {
  controller->setEnabled(false);
  seconds(1);
  // Taken after a second of settling, so that the drop onto the wheels does not count as movement.
  Vec3 parked = car->transform().position();
  rt.input().setKey(Key::W, true);
  rt.input().setKey(Key::A, true);
  seconds(3);
  // The held keys must not reach the controls: a disabled controller reports no throttle, no steer
  // and a full brake.
  EXPECT_EQ(controller->throttle(), 0);
  EXPECT_EQ(controller->steer(), 0);
  EXPECT_EQ(controller->brake(), 1);
  EXPECT_LT(engine::distance(car->transform().position(), parked), 0.05f);

  // Enabled again, it drives off with the keys still held.
  controller->setEnabled(true);
  seconds(2);
  EXPECT_GT(engine::distance(car->transform().position(), parked), 2);
}

TEST_F(CarTest, TheEngineHumsWhileDrivenRisingWithSpeedAndStopsWhenParked) {
  // The clip lasts 1.5 seconds and the car is driven for four before it parks, so the sound lasts
  // that long only by looping.
  engine::AudioClip hum("Engine", 1.5f);
  auto& source = rt.createObject("EngineSound", car).addComponent<engine::AudioSource>();
  source.setClip(&hum);
  controller->engineSound = &source;
  controller->idlePitch = 0.8f;
  controller->topPitch = 1.6f;
  controller->maxSpeed = 20;
  seconds(1);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(source.loop());
  EXPECT_EQ(source.plays(), 1u) << "one looping play, not one per frame";
  EXPECT_NEAR(source.pitch(), 0.8f, 0.02f);
  rt.input().setKey(Key::W, true);
  seconds(3);
  // Pitch runs linearly from idlePitch to topPitch and is capped at maxSpeed: at speed 10 it is
  // 0.8 + 0.8 * 0.5 = 1.2. The check after this one therefore needs a speed above 5.
  EXPECT_NEAR(source.pitch(), 0.8f + 0.8f * std::min(controller->speed() / 20, 1.0f), 0.01f);
  EXPECT_GT(source.pitch(), 1.0f);

  controller->setEnabled(false);
  // No frame has run since the controller was disabled, so the stop has to happen inside
  // setEnabled.
  EXPECT_FALSE(source.isPlaying()) << "parked";
  seconds(1);
  EXPECT_EQ(source.plays(), 1u);
  controller->setEnabled(true);
  seconds(0.1f);
  EXPECT_EQ(source.plays(), 2u) << "driven again";

  // Sound off (the source disabled): the car drives silently and asks for nothing.
  source.setEnabled(false);
  seconds(1);
  // Counts attempts to play, so a controller that kept asking a disabled source every frame would
  // show up here.
  EXPECT_EQ(source.requests(), 2u);
}

TEST_F(CarTest, AParkedCarOnASlopeIsHeldByItsBrakes) {
  controller->setEnabled(false);
  // The car gets the same tilt as the ramp, so its wheels meet the surface together.
  car->transform().setRotation(engine::Quat::euler(-6, 0, 0));
  auto& ramp = rt.createObject("Ramp");
  ramp.transform().setPosition({0, 0.2f, 0});
  ramp.transform().setRotation(engine::Quat::euler(-6, 0, 0));
  ramp.addComponent<engine::BoxCollider>().setSize({20, 0.2f, 40});
  seconds(2);
  Vec3 parked = car->transform().position();
  seconds(3);
  // Rolling freely down 6 degrees under normal gravity, a car would cover about 4.6 m in three
  // seconds, so 0.1 m is only possible with the brakes holding.
  EXPECT_LT(engine::distance(car->transform().position(), parked), 0.1f);
}

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters and digits.
struct ModeCase {
  const char* name;
  int mode;
  float expectedSteer;
};

class MobileModes : public CarTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(MobileModes, OnlyTheChosenInputSteers) {
  // Every mobile input is set at once, each to a value of its own.
  rt.input().setTouch("Left", true);
  // The touch arrow stands for -1, so the three inputs differ in value, and a wrong choice or a
  // sum of them (-0.75) fails the check.
  controller->tilt = 0.5f;
  controller->steeringWheel = -0.25f;
  // Changes the static for the whole process; the fixture's destructor undoes it.
  CarController::mobileControlMode = GetParam().mode;
  seconds(0.1f);
  EXPECT_FLOAT_EQ(controller->steer(), GetParam().expectedSteer);
  // The pedals are the same touch buttons in every mode.
  rt.input().setTouch("Accelerate", true);
  seconds(1);
  EXPECT_EQ(controller->throttle(), 1);
  EXPECT_GT(controller->speed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MobileModes,
                         testing::Values(ModeCase{"TouchArrows", CarController::kTouchArrows, -1},
                                         ModeCase{"Gyro", CarController::kGyro, 0.5f},
                                         ModeCase{"SteeringWheel", CarController::kSteeringWheel,
                                                  -0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, WheelsComeBackWhenTheCarIsReactivated) {
  seconds(1);
  // Deactivates the whole object, not just the controller: a parked car keeps its wheels, while an
  // inactive one must give them up and build them again.
  car->setActive(false);
  seconds(0.2f);
  EXPECT_FALSE(controller->hasWheels());
  car->setActive(true);
  rt.input().setKey(Key::W, true);
  seconds(2);
  EXPECT_TRUE(controller->hasWheels());
  EXPECT_GT(controller->speed(), 3);
}

TEST_F(CarTest, ACarThatBecomesDrivenTakesTheCarCamera) {
  // The camera object is still hidden when the vehicle form shows (it is shown right after).
  auto& cameraObject = rt.createObject("ChaseCamera");
  // Hidden before the cars are enabled, so the takeover has to reach a camera on an inactive
  // object.
  cameraObject.setActive(false);
  auto& camera = cameraObject.addComponent<CarCamera>();
  auto& bus = rt.createObject("Bus");
  // Inactive before its controller is added, so that the later setActive(true) is what enables it.
  bus.setActive(false);
  bus.addComponent<engine::Rigidbody>().setMass(3000);
  auto& busController = bus.addComponent<CarController>();
  auto& prop = rt.createObject("Prop");
  prop.addComponent<engine::Rigidbody>();
  prop.addComponent<CarController>().takesCarCamera = false;
  controller->setEnabled(false);
  // Clears whatever the setup left in the target; the next line must then set it through a real
  // change from disabled to enabled.
  camera.target = nullptr;
  controller->setEnabled(true);
  // No frame runs anywhere in this test, so the takeover has to be done at the moment of enabling.
  EXPECT_EQ(camera.target.get(), car);
  bus.setActive(true);  // a vehicle form shown with its controller enabled
  EXPECT_EQ(camera.target.get(), &bus);
  busController.setEnabled(false);
  EXPECT_EQ(camera.target.get(), &bus);  // parking keeps the view where it is
  prop.getComponent<CarController>()->setEnabled(false);
  prop.getComponent<CarController>()->setEnabled(true);
  EXPECT_EQ(camera.target.get(), &bus);
}

TEST_F(CarTest, DrivesThroughTriggerVolumesWithoutLosingGrip) {
  auto& gate = rt.createObject("Gate");
  // With a depth of 10 the volume spans z 10 to 20, across the car's path.
  gate.transform().setPosition({0, 0.5f, 15});
  auto& box = gate.addComponent<engine::BoxCollider>();
  box.setSize({10, 3, 10});
  box.setTrigger(true);
  seconds(1);
  rt.input().setKey(Key::W, true);
  for (int i = 0; i < 200; ++i) {
    seconds(engine::Runtime::kFixedDelta);
    // Checked after every single frame, since a wheel ray that took the trigger for ground, or
    // lost the road inside it, might do so only briefly. The assert stops at the first such frame
    // and prints where it was.
    ASSERT_EQ(controller->wheelsOnGround(), 4) << "at z " << car->transform().position().z;
  }
}

/// Notes the name of each object that enters its trigger.
class EntryLog : public engine::Behaviour {
 public:
  // One name per enter call, in order, so a repeated entry would break the exact comparisons
  // below.
  std::vector<std::string> entered;

 protected:
  void onTriggerEnter(engine::Collider& other) override {
    entered.push_back(other.gameObject().name());
  }
};

TEST(PhysicsYard, TheFixtureSceneLoadsFromContentAndPlays) {
  // Types have to be registered before the scene is loaded, since its components are created from
  // content.
  engine::registerEngineTypes();
  engine::registerPhysicsTypes();
  registerPhysicsPlatformTypes();
  engine::Runtime rt;
  engine::PhysicsWorld world(rt);
  engine::ContentLibrary lib(rt.assets());
  ASSERT_TRUE(lib.open(std::string(ROBOTS_SOURCE_DIR) + "/tests/fixtures/physics"))
      << (lib.errors().empty() ? "" : lib.errors().front());
  rt.catalogue() = lib.catalogue();
  ASSERT_TRUE(rt.loadScene("PhysicsYard"));
  rt.runFrame(engine::Runtime::kFixedDelta);

  auto* car = rt.find("/Car");
  auto* crate = rt.find("/Crate");
  auto* drone = rt.find("/Drone");
  ASSERT_TRUE(car && crate && drone);
  EXPECT_EQ(crate->getComponent<engine::Rigidbody>()->mass(), 20);
  EXPECT_TRUE(drone->getComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_EQ(drone->getComponent<engine::CapsuleCollider>()->direction(), 2);
  auto* controller = car->getComponent<CarController>();
  EXPECT_FALSE(controller->enabled());
  // The logs record only from here on, so they are attached before the frames in which the crate
  // falls.
  auto& checkpoint = rt.find("/Checkpoint")->addComponent<EntryLog>();
  auto& pickup = rt.find("/PickupZone")->addComponent<EntryLog>();

  for (int i = 0; i < 100; ++i) rt.runFrame(engine::Runtime::kFixedDelta);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "landed on the ground mesh";
  EXPECT_EQ(pickup.entered, (std::vector<std::string>{"Crate"}));
  // An exact comparison: a kinematic body must not sink at all under gravity.
  EXPECT_EQ(drone->transform().position(), (Vec3{0, 6, -8}));
  engine::RaycastHit hit;
  // Casts from height 10 straight down to -10; the layer mask keeps the ground from being an
  // answer.
  ASSERT_TRUE(engine::Physics::raycast({4, 10, 0}, {0, -1, 0}, 20, hit,
                                       engine::Physics::layerMask({"Props"})));
  EXPECT_EQ(hit.collider->gameObject().name(), "Crate");

  // The player gets in and drives through the checkpoint; the cameras follow.
  controller->setEnabled(true);
  rt.input().setKey(Key::W, true);
  for (int i = 0; i < 250; ++i) rt.runFrame(engine::Runtime::kFixedDelta);
  EXPECT_GT(car->transform().position().z, 25);
  EXPECT_EQ(checkpoint.entered, (std::vector<std::string>{"Car"}));
  Vec3 camera = rt.find("/CarCamera")->transform().position();
  EXPECT_LT(camera.z, car->transform().position().z - 5);
  Vec3 map = rt.find("/MinimapCamera")->transform().position();
  // The map camera has to be right above the car, while the chase camera above stays more than 5
  // behind it.
  EXPECT_NEAR(map.x, car->transform().position().x, 0.01);
  EXPECT_NEAR(map.z, car->transform().position().z, 0.01);
  EXPECT_NEAR(rt.find("/CarMarker")->transform().position().z, car->transform().position().z, 0.01);
}

}  // namespace
}  // namespace platform
