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
constexpr int kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3;

float held(const engine::Input& in, engine::Key a, engine::Key b) {
  return in.getKey(a) || in.getKey(b) ? 1.0f : 0.0f;
}

float touch(const engine::Input& in, const char* name) {
  return in.touchHeld(name) ? 1.0f : 0.0f;
}

float clampUnit(float v) {
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

CarController::CarController() = default;

CarController::CarController(const CarController& other)
    : Behaviour(other),
      Attachment(),
      steeringWheel(other.steeringWheel),
      tilt(other.tilt),
      takesCarCamera(other.takesCarCamera),
      engineSound(other.engineSound),
      idlePitch(other.idlePitch),
      topPitch(other.topPitch),
      engineForce(other.engineForce),
      reverseFactor(other.reverseFactor),
      brakeForce(other.brakeForce),
      rollingResistance(other.rollingResistance),
      maxSpeed(other.maxSpeed),
      maxSteerAngle(other.maxSteerAngle),
      wheelRadius(other.wheelRadius),
      halfTrack(other.halfTrack),
      frontAxle(other.frontAxle),
      rearAxle(other.rearAxle),
      mountHeight(other.mountHeight),
      suspensionRestLength(other.suspensionRestLength),
      suspensionStiffness(other.suspensionStiffness),
      suspensionCompression(other.suspensionCompression),
      suspensionDamping(other.suspensionDamping),
      frictionSlip(other.frictionSlip),
      rollInfluence(other.rollInfluence) {}

CarController::~CarController() {
  detach();
}

void CarController::attach() {
  if (world_) return;
  world_ = engine::PhysicsWorld::of(runtime());
  if (world_) world_->addAttachment(this);
}

void CarController::detach() {
  if (!world_) return;
  if (vehicle_) world_->removeAction(vehicle_.get());
  world_->removeAttachment(this);
  world_ = nullptr;
  vehicle_.reset();
  raycaster_.reset();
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
  if (auto* camera = runtime().findObjectOfType<CarCamera>(true)) camera->target = &gameObject();
}

void CarController::onDisable() {
  // Parked: no input, brakes on, engine off.
  throttle_ = steer_ = 0;
  brake_ = 1;
  if (engine::AudioSource* hum = engineSound.get()) hum->stop();
}

void CarController::onFrame() {
  engine::AudioSource* hum = engineSound.get();
  if (!hum || !hum->clip() || !hum->isActiveAndEnabled()) return;
  const float share = std::clamp(std::fabs(speed_) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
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
  throttle_ = clampUnit(accelerate - reverse);
  steer_ = clampUnit(steer);
  brake_ = in.getKey(Key::Space) || in.touchHeld("Handbrake") ? 1.0f : 0.0f;
}

void CarController::beforeStep(engine::PhysicsWorld& world) {
  if (!attached() || !gameObject().activeInHierarchy()) return;
  auto* body = gameObject().getComponent<engine::Rigidbody>();
  if (!body) {
    if (!warnedNoBody_) {
      engine::log("CarController on '" + gameObject().path() +
                  "' has no Rigidbody on its object; the car cannot drive");
      warnedNoBody_ = true;
    }
    return;
  }
  btRigidBody* chassis = world.bulletBody(*body);
  if (!chassis) return;
  if (!vehicle_ || vehicle_->getRigidBody() != chassis || !world.hasAction(vehicle_.get()))
    buildVehicle(world, *body, *chassis);
  if (vehicle_) applyControls(*chassis);
}

void CarController::buildVehicle(engine::PhysicsWorld& world, engine::Rigidbody& body,
                                 btRigidBody& chassis) {
  if (vehicle_) world.removeAction(vehicle_.get());
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_suspensionDamping = suspensionDamping;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce = 1e6f;
  tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100;
  raycaster_ = std::make_unique<CarRaycaster>(world.bulletWorld(), chassis);
  vehicle_ = std::make_unique<ParkableVehicle>(tuning, &chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  // With +Y up, an axle along -X makes positive engine force drive toward +Z.
  const btVector3 axle(-1, 0, 0);
  const btVector3 mounts[kWheels] = {{-halfTrack, mountHeight, frontAxle},
                                     {halfTrack, mountHeight, frontAxle},
                                     {-halfTrack, mountHeight, rearAxle},
                                     {halfTrack, mountHeight, rearAxle}};
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& wheel = vehicle_->addWheel(mounts[i], down, axle, suspensionRestLength,
                                            wheelRadius, tuning, i < kRearLeft);
    wheel.m_rollInfluence = rollInfluence;
  }
  world.addAction(vehicle_.get(), body);
}

void CarController::applyControls(btRigidBody& chassis) {
  const btTransform& pose = chassis.getWorldTransform();
  btVector3 forward = pose.getBasis().getColumn(2);
  speed_ = static_cast<float>(chassis.getLinearVelocity().dot(forward));
  const float dt = engine::Runtime::kFixedDelta;
  const bool driven = isActiveAndEnabled();

  float drive = 0, brake = 0;
  if (!driven) {
    brake = 1;
  } else {
    // A pedal against the direction of travel brakes until the car has nearly stopped.
    constexpr float kReverseBelow = 1.0f;
    bool against =
        (throttle_ > 0 && speed_ < -kReverseBelow) || (throttle_ < 0 && speed_ > kReverseBelow);
    if (against)
      brake = std::fabs(throttle_);
    else
      drive = throttle_ > 0 ? throttle_ : throttle_ * reverseFactor;
    brake = std::max(brake, brake_);
    if (brake > 0) drive = 0;
    if (std::fabs(speed_) > maxSpeed && drive * speed_ > 0) drive = 0;
  }
  // Driven cars never sleep; parked ones may.
  if (driven)
    chassis.forceActivationState(DISABLE_DEACTIVATION);
  else if (chassis.getActivationState() == DISABLE_DEACTIVATION)
    chassis.forceActivationState(ACTIVE_TAG);

  // Bullet's brake is the largest impulse a wheel may apply against rolling in one step.
  float brakeImpulse = (brake > 0 ? brake * brakeForce : rollingResistance) * dt / kWheels;
  float wheelDrive = drive * engineForce / 2;
  float speedShare = std::clamp(std::fabs(speed_) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
  float angle = steer_ * maxSteerAngle * engine::kDegToRad * (1 - 0.5f * speedShare);
  for (int i = 0; i < kWheels; ++i) {
    bool rear = i >= kRearLeft;
    vehicle_->applyEngineForce(rear ? wheelDrive : 0, i);
    vehicle_->setBrake(drive != 0 ? 0 : brakeImpulse, i);
    vehicle_->setSteeringValue(rear ? 0 : angle, i);
  }
  if (driven && (drive != 0 || brake > 0 || std::fabs(speed_) > 0.01f)) chassis.activate(true);
}

int CarController::wheelsOnGround() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

bool CarController::hasWheels() const {
  return vehicle_ && world_ && world_->hasAction(vehicle_.get());
}

void CarController::registerType(engine::TypeBuilder<CarController>& t) {
  t.base<engine::Behaviour>();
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
  t.readOnly("throttle", &CarController::throttle);
  t.readOnly("steer", &CarController::steer);
  t.readOnly("brake", &CarController::brake);
  t.readOnly("speed", &CarController::speed);
  t.readOnly("wheelsOnGround", &CarController::wheelsOnGround);
}

}  // namespace platform
