/*
 * Drives a car as a Bullet ray-cast vehicle with four wheels, steered at the front and driven at
 * the rear. Each physics tick turns keys, touch buttons and the selected mobile steering into
 * throttle, steer and brake values held in the run state. Before a step, the controller makes sure
 * a vehicle exists for the current chassis and turns those values into wheel forces. The signed
 * speed measured there also sets the engine sound's pitch each frame. Attaching to the physics
 * world must come first, and detaching undoes both the vehicle and the attachment.
 */
#include "platform/car/CarController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "platform/camera/CarCamera.h"
#include "platform/car/CarRaycaster.h"

namespace platform {

namespace {

/// Bullet's ray-cast vehicle that rests while its chassis sleeps (a parked car), so the springs
/// do not store up impulses on a body that is not being integrated.
class ParkableVehicle final : public btRaycastVehicle {
 public:
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
  }
};

constexpr int kWheels = 4;
// These indices follow the order in which buildVehicle adds the wheels; both loops there and in
// applyControls rely on the front pair coming before kRearLeft.
constexpr int kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3;

float held(const engine::Input& in, engine::Key a, engine::Key b) {
  return in.getKey(a) || in.getKey(b) ? 1.0f : 0.0f;
}

float touch(const engine::Input& in, const char* name) {
  return in.touchHeld(name) ? 1.0f : 0.0f;
}

// NaN and infinity become 0, since std::clamp would pass NaN on into the steering.
float clampUnit(float v) {
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

CarController::CarController() = default;

CarController::CarController(const CarController& other) = default;

CarController::~CarController() {
  detach();
}

// Does nothing while a world is held, so it can be called from creation, enabling and each tick; a
// world that was not available at first is picked up later.
void CarController::attach() {
  if (run_->world) return;
  run_->world = engine::PhysicsWorld::of(runtime());
  if (run_->world) run_->world->addAttachment(this);
}

// The order matters: the action leaves the world while the vehicle still exists, and the vehicle
// goes before the raycaster it points to. Clearing the world pointer makes a second call harmless,
// as when onDestroy is followed by the destructor.
void CarController::detach() {
  if (!run_->world) return;
  if (run_->vehicle) run_->world->removeAction(run_->vehicle.get());
  run_->world->removeAttachment(this);
  run_->world = nullptr;
  run_->vehicle.reset();
  run_->raycaster.reset();
}

void CarController::worldGone() {
  detach();
}

void CarController::onCreate() {
  attach();
}

void CarController::onEnable() {
  attach();
  if (!takesCarCamera) return;
  // The car enabled last takes the camera, replacing whatever target it had.
  if (auto* camera = runtime().findObjectOfType<CarCamera>(true)) camera->target = &gameObject();
}

// The vehicle is kept, so a disabled controller on an active object still gets its wheels braked
// by applyControls.
void CarController::onDisable() {
  // Parked: no input, brakes on, engine off.
  run_->throttle = run_->steer = 0;
  run_->brake = 1;
  if (engine::AudioSource* hum = engineSound.get()) hum->stop();
}

void CarController::onFrame() {
  engine::AudioSource* hum = engineSound.get();
  if (!hum || !hum->clip() || !hum->isActiveAndEnabled()) return;
  // The lower bound of 1 avoids dividing by zero when maxSpeed is 0. At half of maxSpeed the pitch
  // lies midway between idlePitch and topPitch.
  const float share = std::clamp(std::fabs(run_->speed) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
  hum->setPitch(idlePitch + (topPitch - idlePitch) * share);
  if (!hum->isPlaying()) {
    hum->setLoop(true);
    hum->play();
  }
}

void CarController::onDestroy() {
  detach();
}

void CarController::onPhysicsTick() {
  attach();
  readInput();
}

// Only stores the controls; beforeStep applies them. Keyboard steering works in every mobile mode,
// and the mode merely adds its own source. Sums are clamped at the end, so a key and a touch
// button together still give 1, and opposite keys cancel to 0.
void CarController::readInput() {
  const engine::Input& in = runtime().input();
  using engine::Key;
  float accelerate = held(in, Key::W, Key::UpArrow) + touch(in, "Accelerate");
  float reverse = held(in, Key::S, Key::DownArrow) + touch(in, "Brake");
  float steer = held(in, Key::D, Key::RightArrow) - held(in, Key::A, Key::LeftArrow);
  switch (mobileControlMode) {
    case kTouchArrows:
      steer += touch(in, "Right") - touch(in, "Left");
      break;
    case kGyro:
      steer += clampUnit(tilt);
      break;
    case kSteeringWheel:
      steer += clampUnit(steeringWheel);
      break;
    default:
      break;
  }
  run_->throttle = clampUnit(accelerate - reverse);
  run_->steer = clampUnit(steer);
  run_->brake = in.getKey(Key::Space) || in.touchHeld("Handbrake") ? 1.0f : 0.0f;
}

// Leaves the car alone when it is detached or its object is inactive. A disabled component does
// not stop it here, because a parked car still needs its brakes.
void CarController::beforeStep(engine::PhysicsWorld& world) {
  if (!attached() || !gameObject().activeInHierarchy()) return;
  auto* body = gameObject().getComponent<engine::Rigidbody>();
  if (!body) {
    // Warns once per controller rather than on each step.
    if (!run_->warnedNoBody) {
      engine::log("CarController on '" + gameObject().path() +
                  "' has no Rigidbody on its object; the car cannot drive");
      run_->warnedNoBody = true;
    }
    return;
  }
  btRigidBody* chassis = world.bulletBody(*body);
  if (!chassis) return;
  // The vehicle keeps a pointer to its chassis, so it is rebuilt when the body now has another
  // Bullet object or when the world no longer holds the action.
  if (!run_->vehicle || run_->vehicle->getRigidBody() != chassis ||
      !world.hasAction(run_->vehicle.get()))
    buildVehicle(world, *body, *chassis);
  if (run_->vehicle) applyControls(*chassis);
}

// Copies the suspension and wheel settings into the new vehicle, so changing those fields later
// has no effect until the next rebuild. Engine, brake and steering limits are read on each step
// instead.
void CarController::buildVehicle(engine::PhysicsWorld& world, engine::Rigidbody& body,
                                 btRigidBody& chassis) {
  if (run_->vehicle) world.removeAction(run_->vehicle.get());
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_suspensionDamping = suspensionDamping;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce = 1e6f;
  // Bullet takes this travel in centimetres: a rest length of 0.3 m becomes 30.
  tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100;
  run_->raycaster = std::make_unique<CarRaycaster>(world.bulletWorld(), chassis);
  run_->vehicle = std::make_unique<ParkableVehicle>(tuning, &chassis, run_->raycaster.get());
  // Right is X, up is Y and forward is Z, matching the basis column that applyControls reads as
  // forward.
  run_->vehicle->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  // With +Y up, an axle along -X makes positive engine force drive toward +Z.
  const btVector3 axle(-1, 0, 0);
  const btVector3 mounts[kWheels] = {{-halfTrack, mountHeight, frontAxle},
                                     {halfTrack, mountHeight, frontAxle},
                                     {-halfTrack, mountHeight, rearAxle},
                                     {halfTrack, mountHeight, rearAxle}};
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& wheel = run_->vehicle->addWheel(mounts[i], down, axle, suspensionRestLength,
                                                 wheelRadius, tuning, i < kRearLeft);
    // Roll influence is not part of the tuning, so it is set on each wheel. The reference is used
    // at once because adding another wheel may move Bullet's wheel array.
    wheel.m_rollInfluence = rollInfluence;
  }
  world.addAction(run_->vehicle.get(), body);
}

// Turns the stored controls into per-wheel values for the coming step. With the controller
// disabled, the stored throttle is ignored and full brake applies.
void CarController::applyControls(btRigidBody& chassis) {
  const btTransform& pose = chassis.getWorldTransform();
  btVector3 forward = pose.getBasis().getColumn(2);
  // Signed speed along the nose: negative while rolling backwards, with sideways sliding left out.
  run_->speed = static_cast<float>(chassis.getLinearVelocity().dot(forward));
  const float dt = engine::Runtime::kFixedDelta;
  const bool driven = isActiveAndEnabled();

  float drive = 0, brake = 0;
  if (!driven) {
    brake = 1;
  } else {
    // A pedal against the direction of travel brakes until the car has nearly stopped.
    constexpr float kReverseBelow = 1.0f;
    // Full reverse at speed 10 brakes with 1; at 0.5 it already drives backwards with
    // reverseFactor.
    bool against = (run_->throttle > 0 && run_->speed < -kReverseBelow) ||
                   (run_->throttle < 0 && run_->speed > kReverseBelow);
    if (against)
      brake = std::fabs(run_->throttle);
    else
      drive = run_->throttle > 0 ? run_->throttle : run_->throttle * reverseFactor;
    brake = std::max(brake, run_->brake);
    if (brake > 0) drive = 0;
    // Above top speed only drive that would speed the car up further is cut; rolling faster
    // downhill is not braked.
    if (std::fabs(run_->speed) > maxSpeed && drive * run_->speed > 0) drive = 0;
  }
  // Driven cars never sleep; parked ones may.
  if (driven)
    chassis.forceActivationState(DISABLE_DEACTIVATION);
  else if (chassis.getActivationState() == DISABLE_DEACTIVATION)
    chassis.forceActivationState(ACTIVE_TAG);

  // Bullet's brake is the largest impulse a wheel may apply against rolling in one step.
  float brakeImpulse = (brake > 0 ? brake * brakeForce : rollingResistance) * dt / kWheels;
  // The force is shared by the two rear wheels.
  float wheelDrive = drive * engineForce / 2;
  float speedShare = std::clamp(std::fabs(run_->speed) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
  // Steering narrows with speed: a maxSteerAngle of 30 allows 30 degrees at rest, 22.5 at half of
  // maxSpeed and 15 from maxSpeed on.
  float angle = run_->steer * maxSteerAngle * engine::kDegToRad * (1 - 0.5f * speedShare);
  for (int i = 0; i < kWheels; ++i) {
    bool rear = i >= kRearLeft;
    run_->vehicle->applyEngineForce(rear ? wheelDrive : 0, i);
    // Bullet brakes a wheel that has no engine force, so without the 0 the front wheels would drag
    // against the driven rear ones.
    run_->vehicle->setBrake(drive != 0 ? 0 : brakeImpulse, i);
    run_->vehicle->setSteeringValue(rear ? 0 : angle, i);
  }
  if (driven && (drive != 0 || brake > 0 || std::fabs(run_->speed) > 0.01f)) chassis.activate(true);
}

// Counts the contacts found by the vehicle's last wheel ray casts; 0 before a vehicle is built.
int CarController::wheelsOnGround() const {
  if (!run_->vehicle) return 0;
  int n = 0;
  for (int i = 0; i < run_->vehicle->getNumWheels(); ++i)
    if (run_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

// Asks the world as well, because the vehicle object can exist while its action is no longer
// registered.
bool CarController::hasWheels() const {
  return run_->vehicle && run_->world && run_->world->hasAction(run_->vehicle.get());
}

void CarController::registerType(engine::TypeBuilder<CarController>& t) {
  t.base<engine::Behaviour>();
  // The control mode is static, so one setting applies to all cars.
  t.staticField("mobileControlMode", &CarController::mobileControlMode);
  t.field("steeringWheel", &CarController::steeringWheel);
  t.field("tilt", &CarController::tilt);
  t.field("takesCarCamera", &CarController::takesCarCamera);
  t.field("engineSound", &CarController::engineSound);
  t.field("idlePitch", &CarController::idlePitch);
  t.field("topPitch", &CarController::topPitch);
  t.field("engineForce", &CarController::engineForce);
  t.field("reverseFactor", &CarController::reverseFactor);
  t.field("brakeForce", &CarController::brakeForce);
  t.field("rollingResistance", &CarController::rollingResistance);
  t.field("maxSpeed", &CarController::maxSpeed);
  t.field("maxSteerAngle", &CarController::maxSteerAngle);
  t.field("wheelRadius", &CarController::wheelRadius);
  t.field("halfTrack", &CarController::halfTrack);
  t.field("frontAxle", &CarController::frontAxle);
  t.field("rearAxle", &CarController::rearAxle);
  t.field("mountHeight", &CarController::mountHeight);
  t.field("suspensionRestLength", &CarController::suspensionRestLength);
  t.field("suspensionStiffness", &CarController::suspensionStiffness);
  t.field("suspensionCompression", &CarController::suspensionCompression);
  t.field("suspensionDamping", &CarController::suspensionDamping);
  t.field("frictionSlip", &CarController::frictionSlip);
  t.field("rollInfluence", &CarController::rollInfluence);
  // The control values and measurements are read-only because ticks and steps overwrite them.
  t.readOnly("throttle", &CarController::throttle);
  t.readOnly("steer", &CarController::steer);
  t.readOnly("brake", &CarController::brake);
  t.readOnly("speed", &CarController::speed);
  t.readOnly("wheelsOnGround", &CarController::wheelsOnGround);
}

}  // namespace platform
