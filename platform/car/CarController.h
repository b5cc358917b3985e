#pragma once
// Drives a car on Bullet's ray-cast vehicle: four wheels on springs under the car's
// `Rigidbody` (about 1200 kg, a box collider for the body), rear-wheel drive, front-wheel
// steering. The game's vehicle switching enables and disables it: enabled, the car reads the
// player's input each physics tick; disabled, it is parked (brakes held, no input). The mobile
// control mode is one global setting for every car, held in memory only (never stored); the
// in-play settings panel sets it. A car that becomes driven takes the scene's car camera
// (`takesCarCamera`), so switching to a car or bus puts the chase view behind it.
//
// Input, added together and clamped:
//  - keyboard: W / Up accelerate, S / Down brake and then reverse, A / D or Left / Right steer,
//    Space brakes;
//  - the mobile mode (`mobileControlMode`): touch arrows (0) steer with the touch-controls
//    buttons "Left" and "Right"; gyro (1) steers with `tilt`; steering wheel (2) steers with
//    `steeringWheel`. In every mode the touch buttons "Accelerate" and "Brake" are the pedals
//    ("Brake" brakes, then reverses) and "Handbrake" brakes.
// The wheels are built the first physics step after the body is in the physics world, and
// again whenever the body rejoins it.
//
// Engine sound: while the car is driven, `engineSound` (an audio source with the hum as its clip)
// plays looping, its pitch rising from `idlePitch` at rest to `topPitch` at `maxSpeed`; parking
// the car (disabling the controller or its object) stops it. A source that is disabled (sound
// off) or has no clip is left silent.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

class btRaycastVehicle;
class btRigidBody;

namespace platform {

class CarRaycaster;

/// The controller of a drivable car.
class CarController : public engine::Behaviour, public engine::PhysicsWorld::Attachment {
 public:
  /// `mobileControlMode`: touch-screen arrows.
  static constexpr int kTouchArrows = 0;
  /// `mobileControlMode`: gyro / accelerometer tilt.
  static constexpr int kGyro = 1;
  /// `mobileControlMode`: on-screen steering wheel.
  static constexpr int kSteeringWheel = 2;

  /// How cars are steered on a phone, for every car: steering wheel (2), touch-screen arrows
  /// (0) or gyro / accelerometer (1).
  static inline int mobileControlMode = kSteeringWheel;

  /// Registers `CarController` with its tuning, its mobile inputs, the read-only `throttle`,
  /// `steer`, `speed` and the static `mobileControlMode`.
  static void registerType(engine::TypeBuilder<CarController>& t);

  /// A controller with the default tuning; parked until enabled and live.
  CarController();
  /// Copies the tuning and mobile inputs; not the wheels or the input state.
  CarController(const CarController& other);
  /// Takes the wheels out of the physics world.
  ~CarController() override;
  // --- mobile inputs (set by the touch-controls UI) ---
  /// Steering-wheel UI value, -1 (full left) .. 1 (full right); used in mode 2.
  float steeringWheel = 0;
  /// Device tilt, -1 (left) .. 1 (right); used in mode 1.
  float tilt = 0;

  /// When the car becomes driven (enabled while active), the scene's first car camera, shown or
  /// not, follows it.
  bool takesCarCamera = true;

  // --- engine sound ---
  /// The hum played looping while the car is driven; unset: the car is silent.
  engine::Handle<engine::AudioSource> engineSound;
  /// Pitch of the hum at rest.
  float idlePitch = 0.8f;
  /// Pitch of the hum at `maxSpeed` (and above).
  float topPitch = 1.7f;

  // --- tuning ---
  /// Engine force at full throttle, newtons, shared by the rear wheels.
  float engineForce = 4500;
  /// Share of the engine force when reversing.
  float reverseFactor = 0.5f;
  /// Braking force at full brake, newtons, shared by all wheels (parked cars hold it).
  float brakeForce = 10000;
  /// Force that slows a rolling car when no pedal is pressed, newtons.
  float rollingResistance = 300;
  /// Speed above which the engine stops pushing, m/s.
  float maxSpeed = 40;
  /// Steering angle of the front wheels at full lock, degrees (halved at `maxSpeed`).
  float maxSteerAngle = 30;
  /// Wheel radius, metres.
  float wheelRadius = 0.4f;
  /// Half the distance between left and right wheels, metres.
  float halfTrack = 0.85f;
  /// Forward offset of the front axle from the body's origin, metres.
  float frontAxle = 1.3f;
  /// Forward offset of the rear axle (negative: behind the origin), metres.
  float rearAxle = -1.3f;
  /// Height of the suspension mounts relative to the body's origin, metres.
  float mountHeight = -0.2f;
  /// Spring length with no load, metres.
  float suspensionRestLength = 0.3f;
  /// Spring stiffness per kilogram of car (Bullet's scale: 30 sinks the car about 8 cm).
  float suspensionStiffness = 30;
  /// Damping while the spring compresses, per kilogram.
  float suspensionCompression = 4.4f;
  /// Damping while the spring extends, per kilogram.
  float suspensionDamping = 2.3f;
  /// Tyre grip: how many times the wheel's load it can push before sliding.
  float frictionSlip = 2.5f;
  /// How much cornering forces roll the body (0 none, 1 fully).
  float rollInfluence = 0.1f;

  // --- state (read by scenarios and the HUD) ---
  /// Accelerator input this tick, -1 (reverse / brake pedal) .. 1.
  float throttle() const { return run_->throttle; }
  /// Steering input this tick, -1 (left) .. 1 (right).
  float steer() const { return run_->steer; }
  /// Brake input this tick, 0 .. 1 (1 while parked).
  float brake() const { return run_->brake; }
  /// Speed along the car's forward axis, m/s (negative when rolling backwards).
  float speed() const { return run_->speed; }
  /// Wheels touching the ground after the last step.
  int wheelsOnGround() const;
  /// True once the wheels are in the physics world.
  bool hasWheels() const;

  /// Physics world attachment: builds the wheels when needed and applies this tick's input.
  void beforeStep(engine::PhysicsWorld& world) override;
  /// Physics world attachment: the world is going.
  void worldGone() override;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onPhysicsTick() override;
  /// Keeps the engine hum going and tunes it to the speed.
  void onFrame() override;

 private:
  void attach();
  void detach();
  void readInput();
  void buildVehicle(engine::PhysicsWorld& world, engine::Rigidbody& body, btRigidBody& chassis);
  void applyControls(btRigidBody& chassis);

  /// The drive's own state and its Bullet objects; a copy starts without them and attaches to
  /// its own world when created.
  struct Running {
    float throttle = 0;
    float steer = 0;
    float brake = 1;
    float speed = 0;
    bool warnedNoBody = false;
    engine::PhysicsWorld* world = nullptr;
    std::unique_ptr<CarRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  engine::NotCopied<Running> run_;
};

}  // namespace platform
