// Flight tick cost: one physics tick of the flown helicopter (its control panel reading the held
// flight keys, the flight controller's lift, move and tilt through the rigid body, four rotor
// spinners, the follow camera, the minimap) as a whole frame of one fixed step, next to Bullet
// stepping the same world on its own (a static ground, a block of static buildings and the
// helicopter's body pushed by the same kind of force). Each run flies for three seconds from the
// same start. Run with `build/robots-bench --benchmark_filter=Flight`; the ratio benchmark prints
// one summary line (goal: at most 1.2).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/minimap/Minimap.h"
#include "transform/ControlPanel.h"
#include "transform/FollowTargetCamera.h"
#include "transform/HeliRotorController.h"
#include "transform/HelicopterController.h"

namespace {

constexpr int kSteps = 150;
constexpr int kBuildings = 64;
constexpr float kGround = 400;
constexpr float kMass = 2000;
const engine::Vec3 kBuildingSize{12, 30, 12};
const engine::Vec3 kHullSize{2.4f, 2.2f, 7};
const engine::Vec3 kStart{0, 20, 0};
/// An engine force a little above the weight, so the craft climbs slowly while it flies.
constexpr float kEngine = 10.5f;

engine::Vec3 buildingAt(int i) {
  const int row = i / 8;
  return {40.0f * static_cast<float>(i % 8) - 140, kBuildingSize.y / 2,
          40.0f * static_cast<float>(row) - 140 + 20};
}

/// The helicopter flown in the engine, forward stick held.
class EngineFlight {
 public:
  EngineFlight() {
    auto& ground = rt_.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({kGround, 1, kGround});
    for (int i = 0; i < kBuildings; ++i) {
      auto& b = rt_.createObject("Building");
      b.transform().setPosition(buildingAt(i));
      b.addComponent<engine::BoxCollider>().setSize(kBuildingSize);
    }
    rt_.createObject("Minimap").addComponent<platform::Minimap>();
    auto& heli = rt_.createObject("Helicopter");
    heli.transform().setPosition(kStart - engine::Vec3{0, 5, 0});
    auto& body = heli.addComponent<engine::Rigidbody>();
    body.setMass(kMass);
    heli.addComponent<engine::BoxCollider>().setSize(kHullSize);
    auto& panel = heli.addComponent<game::ControlPanel>();
    auto& c = heli.addComponent<game::HelicopterController>();
    c.isDrone = true;
    c.ControlPanel = &panel;
    c.HelicopterModel = &body;
    c.HelicopterSound = &heli.addComponent<engine::AudioSource>();
    c.MainRotorController = rotor(heli, "Main");
    c.SubRotorController = rotor(heli, "Tail");
    c.MainRotorController1 = rotor(heli, "Main1");
    c.SubRotorController1 = rotor(heli, "Tail1");
    auto& camera = rt_.createObject("Camera").addComponent<game::FollowTargetCamera>();
    camera.Target = &heli;
    camera.PositionFolowForce = 4;
    camera.RotationFolowForce = 2.5f;
    controller_ = &c;
    // The first frame starts everything (subscriptions, the 5-unit raise); the engine is then set
    // and the stick held forward, airborne.
    rt_.runFrame(engine::Runtime::kFixedDelta);
    c.setEngineForce(kEngine);
    c.IsOnGround = false;
    rt_.input().setTouch("W", true);
  }
  void step() { rt_.runFrame(engine::Runtime::kFixedDelta); }
  engine::Vec3 position() const { return controller_->gameObject().transform().position(); }

 private:
  game::HeliRotorController* rotor(engine::GameObject& heli, const char* name) {
    return &rt_.createObject(name, &heli).addComponent<game::HeliRotorController>();
  }
  engine::Runtime rt_;
  engine::PhysicsWorld world_{rt_};
  game::HelicopterController* controller_ = nullptr;
};

/// The same world in Bullet alone: the body gets the lift and a forward push each step.
class BulletFlight {
 public:
  BulletFlight() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, btScalar(-9.81), 0));
    addStatic(groundShape_, {0, -0.5f, 0});
    for (int i = 0; i < kBuildings; ++i) addStatic(buildingShape_, buildingAt(i));
    btVector3 inertia;
    hullShape_.calculateLocalInertia(kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &hullShape_, inertia);
    body_ = std::make_unique<btRigidBody>(info);
    body_->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), {kStart.x, kStart.y, kStart.z}));
    body_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(body_.get());
  }
  ~BulletFlight() {
    world_.removeRigidBody(body_.get());
    for (auto& s : statics_) world_.removeRigidBody(s.get());
  }
  void step() {
    body_->applyCentralForce(btVector3(0, kEngine * kMass, 0));
    body_->applyCentralForce(btVector3(0, 0, 10 * kMass * 0.5f));
    world_.stepSimulation(engine::Runtime::kFixedDelta, 0);
  }

 private:
  void addStatic(btCollisionShape& shape, engine::Vec3 at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
    world_.addRigidBody(body.get());
    statics_.push_back(std::move(body));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape groundShape_{btVector3(kGround / 2, 0.5f, kGround / 2)};
  btBoxShape buildingShape_{
      btVector3(kBuildingSize.x / 2, kBuildingSize.y / 2, kBuildingSize.z / 2)};
  btBoxShape hullShape_{btVector3(kHullSize.x / 2, kHullSize.y / 2, kHullSize.z / 2)};
  std::unique_ptr<btRigidBody> body_;
  std::vector<std::unique_ptr<btRigidBody>> statics_;
};

template <class Flight>
double timeRun() {
  Flight flight;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) flight.step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Flight>
void fly(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto flight = std::make_unique<Flight>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) flight->step();
    state.PauseTiming();
    flight.reset();
    state.ResumeTiming();
  }
  state.counters["step_us"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSteps,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_FlightTickBullet(benchmark::State& state) {
  fly<BulletFlight>(state);
}
BENCHMARK(BM_FlightTickBullet)->Unit(benchmark::kMillisecond);

void BM_FlightTickEngine(benchmark::State& state) {
  fly<EngineFlight>(state);
}
BENCHMARK(BM_FlightTickEngine)->Unit(benchmark::kMillisecond);

/// Both side by side, alternating runs; the median run of each gives the ratio.
void BM_FlightTickRatio(benchmark::State& state) {
  constexpr int kRuns = 21;
  std::vector<double> bullet, ours;
  for (auto _ : state) {
    bullet.clear();
    ours.clear();
    timeRun<BulletFlight>();  // warm caches and the allocator
    timeRun<EngineFlight>();
    for (int r = 0; r < kRuns; ++r) {
      bullet.push_back(timeRun<BulletFlight>());
      ours.push_back(timeRun<EngineFlight>());
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double b = median(bullet) / kSteps, e = median(ours) / kSteps;
  const double ratio = e / b;
  state.counters["ratio"] = ratio;
  EngineFlight sample;
  for (int i = 0; i < kSteps; ++i) sample.step();
  const engine::Vec3 at = sample.position();
  std::printf(
      "flight tick ratio: %.2f (engine tick %.1f us, Bullet stepSimulation %.1f us; %d static "
      "buildings, median of %d runs of %d ticks; the flown craft ends at (%.1f, %.1f, %.1f))\n",
      ratio, e * 1e6, b * 1e6, kBuildings, kRuns, kSteps, static_cast<double>(at.x),
      static_cast<double>(at.y), static_cast<double>(at.z));
}
BENCHMARK(BM_FlightTickRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
