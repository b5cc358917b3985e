// Physics step cost: the engine's physics world (transform sync, trigger and contact
// bookkeeping, notifications) next to Bullet stepping the same scene on its own. The scene is a
// static ground, 100 dynamic bodies dropped in a grid and 20 trigger volumes they fall through
// or come to rest in; each run steps it for three seconds from the same start. Run with
// `build/robots-bench --benchmark_filter=Physics`; the ratio benchmark prints one summary line.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int kBodies = 100;
constexpr int kTriggers = 20;
constexpr int kSteps = 150;
// Side length of the square ground. The Bullet scene halves it, so its ground reaches from -100 to
// 100 in x and z, well past the grid of bodies.
constexpr float kGround = 200;

// Lays the bodies out ten to a row, 1.5 apart, with three alternating heights. Body 57 is in row
// 5, column 7, which gives x = 1.5 * 7 - 7 = 3.5, y = 2 + 0 and z = 1.5 * 5 - 7 = 0.5. Both scenes
// take their positions from here, so a change keeps them alike.
engine::Vec3 bodyPosition(int i) {
  const int row = i / 10;
  return {1.5f * static_cast<float>(i % 10) - 7, 2.0f + static_cast<float>(i % 3),
          1.5f * static_cast<float>(row) - 7};
}
bool bodyIsBox(int i) {
  return i % 2 == 0;
}
// Five zones to a row, four rows for 20. Zone 19 is at x = 6, z = 3. The spacing of 3 leaves a gap
// of 0.5 between zones 2.5 wide.
engine::Vec3 triggerPosition(int i) {
  const int row = i / 5;
  return {3.0f * static_cast<float>(i % 5) - 6, 1.0f, 3.0f * static_cast<float>(row) - 6};
}
const engine::Vec3 kTriggerSize{2.5f, 1, 2.5f};

/// Counts notifications, so deliveries reach a behaviour that does something.
class Counter : public engine::Behaviour {
 public:
  int count = 0;

 protected:
  void onTriggerEnter(engine::Collider&) override { ++count; }
  void onTriggerExit(engine::Collider&) override { ++count; }
};

/// The scene in the engine: built on construction, stepped by `step`.
class EngineScene {
 public:
  EngineScene() {
    rt_.createObject("Ground").addComponent<engine::MeshCollider>().setPlane({kGround, kGround});
    for (int i = 0; i < kBodies; ++i) {
      auto& o = rt_.createObject("Body");
      o.transform().setPosition(bodyPosition(i));
      o.addComponent<engine::Rigidbody>();
      if (bodyIsBox(i))
        o.addComponent<engine::BoxCollider>();
      else
        o.addComponent<engine::SphereCollider>();
    }
    for (int i = 0; i < kTriggers; ++i) {
      auto& o = rt_.createObject("Zone");
      o.transform().setPosition(triggerPosition(i));
      auto& box = o.addComponent<engine::BoxCollider>();
      box.setSize(kTriggerSize);
      box.setTrigger(true);
      // The vector only points at the counters and does not own them; `notifications` reads them
      // later, so their objects must stay in the runtime.
      counters_.push_back(&o.addComponent<Counter>());
    }
    world_.flush();
  }
  void step() { world_.step(engine::Runtime::kFixedDelta); }
  std::size_t touching() const { return world_.touchingPairs(); }
  int notifications() const {
    int n = 0;
    for (const Counter* c : counters_) n += c->count;
    return n;
  }

 private:
  // Must stay declared before `world_`, which is constructed from it and destroyed ahead of it.
  engine::Runtime rt_;
  engine::PhysicsWorld world_{rt_};
  std::vector<Counter*> counters_;
};

/// The same scene in Bullet alone, with the same object kinds and pairing groups.
class BulletScene {
 public:
  BulletScene() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, btScalar(-9.81), 0));
    // Bullet then refreshes bounding boxes for active objects only, so the static ground and
    // sleeping bodies cost nothing there.
    world_.setForceUpdateAllAabbs(false);
    float h = kGround / 2;
    // Two triangles that share a diagonal make up the square at height 0.
    mesh_.addTriangle({-h, 0, -h}, {-h, 0, h}, {h, 0, h});
    mesh_.addTriangle({-h, 0, -h}, {h, 0, h}, {h, 0, -h});
    // Built only once the triangles are in, because the constructor builds its tree from them. The
    // shape keeps using `mesh_`, which has to outlive it.
    groundShape_ = std::make_unique<btBvhTriangleMeshShape>(&mesh_, true);
    addStatic(*groundShape_, btTransform::getIdentity());
    for (int i = 0; i < kBodies; ++i) {
      // All bodies share one box or one sphere shape, so the shapes must not be changed for a
      // single body.
      btCollisionShape& shape = bodyIsBox(i) ? static_cast<btCollisionShape&>(box_) : sphere_;
      btVector3 inertia;
      shape.calculateLocalInertia(1, inertia);
      // There is no motion state, so the start position is set on the body itself before it joins
      // the world.
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
      info.m_angularDamping = dampingPerSecond(0.05f);
      auto body = std::make_unique<btRigidBody>(info);
      engine::Vec3 p = bodyPosition(i);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
      // Bullet pairs two objects only if each one's mask holds the other's group. Bodies (group 4,
      // mask 31) meet each other, the ground (1) and the zones (2). Ground and zones never pair
      // up, as neither mask holds the other's group.
      world_.addRigidBody(body.get(), 4, 31);
      bodies_.push_back(std::move(body));
    }
    for (int i = 0; i < kTriggers; ++i) {
      auto trigger = std::make_unique<btCollisionObject>();
      trigger->setCollisionShape(&zone_);
      engine::Vec3 p = triggerPosition(i);
      trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
      trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Bullet skips a pair when both objects are inactive. A zone that never sleeps keeps its
      // pair with a body resting inside it in the narrow phase.
      trigger->forceActivationState(DISABLE_DEACTIVATION);
      world_.addCollisionObject(trigger.get(), 2, 4 | 8 | 16);
      triggers_.push_back(std::move(trigger));
    }
  }
  // The world holds bare pointers, and the vectors declared after it are destroyed first.
  // Everything is therefore taken out here, before its owner frees it.
  ~BulletScene() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& t : triggers_) world_.removeCollisionObject(t.get());
    for (auto& s : statics_) world_.removeRigidBody(s.get());
  }
  // With zero substeps Bullet advances once by exactly the given time, without its accumulator or
  // interpolation, so one call is one step.
  void step() { world_.stepSimulation(engine::Runtime::kFixedDelta, 0); }

 private:
  // Turns a drag that divides the velocity by 1 + drag * dt each step into Bullet's damping, which
  // multiplies it by (1 - damping)^dt. With drag 0.05 and steps of 0.02 s, a step keeps 1 / 1.001,
  // fifty of them about 0.9513, so the damping is about 0.0487.
  static btScalar dampingPerSecond(float drag) {
    double perStep = 1.0 / (1.0 + drag * engine::Runtime::kFixedDelta);
    return static_cast<btScalar>(1.0 - std::pow(perStep, 1.0 / engine::Runtime::kFixedDelta));
  }
  void addStatic(btCollisionShape& shape, const btTransform& at) {
    // Mass 0 is what makes a Bullet body static.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(at);
    world_.addRigidBody(body.get(), 1, 4 | 16);
    statics_.push_back(std::move(body));
  }

  // The order of these members matters: the dispatcher, then the world, are built from pointers to
  // the ones above them, and destruction runs the other way.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btTriangleMesh mesh_{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> groundShape_;
  // Bullet takes half extents, so this is a cube of side 1, as wide as the sphere below.
  btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape sphere_{0.5f};
  btBoxShape zone_{btVector3(kTriggerSize.x / 2, kTriggerSize.y / 2, kTriggerSize.z / 2)};
  std::vector<std::unique_ptr<btRigidBody>> bodies_, statics_;
  std::vector<std::unique_ptr<btCollisionObject>> triggers_;
};

/// Seconds to step a freshly built scene for the whole run.
template <class Scene>
double timeRun() {
  // Built before the clock starts and destroyed after the result is computed, so neither is timed.
  Scene scene;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) scene.step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Scene>
void stepScene(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) scene->step();
    state.PauseTiming();
    // Torn down by hand while the timer is paused; left to the end of the scope, the destruction
    // would be timed.
    scene.reset();
    state.ResumeTiming();
  }
  // The rate is steps per second, and the inversion makes it time per step: 10 iterations are
  // 1,500 steps, so 0.03 s gives 20 microseconds.
  state.counters["step_us"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSteps,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_PhysicsStepBullet(benchmark::State& state) {
  stepScene<BulletScene>(state);
}
BENCHMARK(BM_PhysicsStepBullet)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepEngine(benchmark::State& state) {
  stepScene<EngineScene>(state);
}
BENCHMARK(BM_PhysicsStepEngine)->Unit(benchmark::kMillisecond);

/// Both side by side, alternating runs; the median run of each gives the ratio.
void BM_PhysicsBookkeepingRatio(benchmark::State& state) {
  constexpr int kRuns = 21;
  std::vector<double> bullet, ours;
  for (auto _ : state) {
    bullet.clear();
    ours.clear();
    timeRun<BulletScene>();  // warm caches and the allocator
    timeRun<EngineScene>();
    // Taking turns spreads a slow drift in the machine's speed over both lists instead of loading
    // it onto one.
    for (int r = 0; r < kRuns; ++r) {
      bullet.push_back(timeRun<BulletScene>());
      ours.push_back(timeRun<EngineScene>());
    }
  }
  // Sorts its own copy and takes the middle: index 10 of 21 runs, with ten on either side. The
  // list must not be empty, and an odd count has a true middle.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  double b = median(bullet) / kSteps, e = median(ours) / kSteps;
  double ratio = e / b;
  state.counters["ratio"] = ratio;
  // What one run does, so the comparison is known to include real bookkeeping work.
  EngineScene sample;
  for (int i = 0; i < kSteps; ++i) sample.step();
  std::printf(
      "physics bookkeeping ratio: %.2f (engine step %.1f us, Bullet stepSimulation %.1f us; "
      "%d bodies, %d triggers, median of %d runs of %d steps; a run ends with %zu touching "
      "pairs after %d trigger notifications)\n",
      ratio, e * 1e6, b * 1e6, kBodies, kTriggers, kRuns, kSteps, sample.touching(),
      sample.notifications());
}
// A single iteration already steps 44 scenes, two to warm up and 42 measured.
BENCHMARK(BM_PhysicsBookkeepingRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
