// Attack benchmarks: what one physics tick of a force sphere over 100 rigid bodies costs (the
// effects package's overlap query, its hook and the pushes) next to the bare Bullet work of the
// same tick (a sphere contact test in a Bullet world of the same bodies, each body found once and
// pushed), and whether the attacks' late-tick followers touch the heap once an attack is under
// way. Run with `build/robots-bench --benchmark_filter=Attack`; the ratio and the allocation
// benchmarks each print one summary line (goals: ratio at most 1.5; no change to the heap).
//
// The frame and menu benchmarks own this program's `operator new` and `malloc` with counters of
// their own, so this file reports the heap in use (`mallinfo2`) before and after the measured
// late ticks, as the shooting benchmark does.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "combat/AttackEffectHooks.h"
#include "combat/ParticalController.h"
#include "combat/ParticleEffect.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/effects/ForceSphereEffect.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 bodies
constexpr int kBodies = kSide * kSide;
constexpr float kSpacing = 2;
constexpr float kRadius = 14;  // reaches every body of the grid
constexpr float kForce = 50;
constexpr int kTicks = 200;

engine::Vec3 bodyAt(int i) {
  const float half = (kSide - 1) * kSpacing / 2;
  const int row = i / kSide;
  return {static_cast<float>(i % kSide) * kSpacing - half, 1,
          static_cast<float>(row) * kSpacing - half};
}

/// The package's sphere with its tick callable from here.
class TickedSphere : public platform::ForceSphereEffect {
 public:
  void tick() { onPhysicsTick(); }
};

/// A runtime with 100 weightless unit boxes and a force sphere over them.
class EngineSphere {
 public:
  EngineSphere() {
    game::AttackEffectHooks::install();  // the game's step runs before each push, as in play
    for (int i = 0; i < kBodies; ++i) {
      auto& o = rt_.createObject("Body");
      o.transform().setPosition(bodyAt(i));
      auto& body = o.addComponent<engine::Rigidbody>();
      body.setUseGravity(false);
      o.addComponent<engine::BoxCollider>();
    }
    auto& blast = rt_.createObject("Blast");
    sphere_ = &blast.addComponent<TickedSphere>();
    sphere_->radius = kRadius;
    sphere_->force = kForce;
    world_.flush();
  }
  void tick() { sphere_->tick(); }
  int pushes() const { return sphere_->pushes(); }

 private:
  engine::Runtime rt_;
  engine::PhysicsWorld world_{rt_};
  TickedSphere* sphere_ = nullptr;
};

/// The same bodies in a bare Bullet world, and the bare tick: one contact test, each body once,
/// a central force away from the centre.
class BulletSphere {
 public:
  BulletSphere() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, 0, 0));
    for (int i = 0; i < kBodies; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box_, btVector3(1, 1, 1));
      auto body = std::make_unique<btRigidBody>(info);
      const engine::Vec3 at = bodyAt(i);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
      world_.addRigidBody(body.get());
      bodies_.push_back(std::move(body));
    }
    world_.updateAabbs();
    probe_.setCollisionShape(&sphere_);
    probe_.setWorldTransform(btTransform::getIdentity());
    found_.reserve(kBodies);
  }
  ~BulletSphere() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }
  BulletSphere(const BulletSphere&) = delete;
  BulletSphere& operator=(const BulletSphere&) = delete;

  int tick() {
    struct Gather final : btCollisionWorld::ContactResultCallback {
      explicit Gather(std::vector<const btCollisionObject*>& out) : found(out) {}
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() <= 0) found.push_back(b->getCollisionObject());
        (void)a;
        return 0;
      }
      std::vector<const btCollisionObject*>& found;
    };
    found_.clear();
    Gather gather(found_);
    world_.contactTest(&probe_, gather);
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    for (const btCollisionObject* o : found_) {
      auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(o));
      if (!body) continue;
      btVector3 dir = body->getWorldTransform().getOrigin();
      dir = (dir.length2() > 1e-8f ? dir.normalized() : btVector3(0, 1, 0)) + btVector3(0, 0.3f, 0);
      body->applyCentralForce(dir.normalized() * kForce);
    }
    return static_cast<int>(found_.size());
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape sphere_{kRadius};
  btCollisionObject probe_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<const btCollisionObject*> found_;
};

double timeEngine(EngineSphere& s) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i) s.tick();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double timeBullet(BulletSphere& s) {
  int found = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i) found += s.tick();
  benchmark::DoNotOptimize(found);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AttackForceSphereEngine(benchmark::State& state) {
  EngineSphere s;
  s.tick();
  for (auto _ : state) s.tick();
  state.counters["pushes_per_tick"] =
      static_cast<double>(s.pushes()) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_AttackForceSphereEngine)->Unit(benchmark::kMicrosecond);

void BM_AttackForceSphereBullet(benchmark::State& state) {
  BulletSphere s;
  s.tick();
  int found = 0;
  for (auto _ : state) found += s.tick();
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_AttackForceSphereBullet)->Unit(benchmark::kMicrosecond);

/// Both side by side in one run, alternating; the median run of each gives the ratio.
void BM_AttackForceSphereRatio(benchmark::State& state) {
  constexpr int kRuns = 15;
  std::vector<double> bullet, ours;
  int pushes = 0;
  for (auto _ : state) {
    EngineSphere engineSide;
    BulletSphere bulletSide;
    bullet.clear();
    ours.clear();
    timeBullet(bulletSide);  // warm caches and the allocator
    timeEngine(engineSide);
    for (int r = 0; r < kRuns; ++r) {
      bullet.push_back(timeBullet(bulletSide));
      ours.push_back(timeEngine(engineSide));
    }
    pushes = engineSide.pushes();
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double b = median(bullet) / kTicks, e = median(ours) / kTicks;
  const double ratio = e / b;
  state.counters["ratio"] = ratio;
  std::printf(
      "force sphere tick ratio: %.2f (%d bodies inside: package tick %.1f us, bare Bullet "
      "contact test and pushes %.1f us; %d pushes in all; median of %d runs of %d ticks)\n",
      ratio, kBodies, e * 1e6, b * 1e6, pushes, kRuns, kTicks);
}
BENCHMARK(BM_AttackForceSphereRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The attacks' late-tick followers callable from here.
class FollowingController : public game::ParticalController {
 public:
  using game::ParticalController::onLateFrame;
};
class FollowingColours : public game::ParticleEffect {
 public:
  using game::ParticleEffect::onLateFrame;
};

/// A robot with both attack sets and every effect shown; after warm-up frames, many late ticks
/// of both followers are measured against the heap in use.
void BM_AttackLateTickAllocations(benchmark::State& state) {
  constexpr int kLateTicks = 10000;
  long long heapChange = 0;
  double perTick = 0;
  for (auto _ : state) {
    engine::Runtime rt;
    auto& robot = rt.createObject("Robot");
    robot.addComponent<engine::Animator>();
    auto& special = robot.addComponent<FollowingController>();
    auto& colour = robot.addComponent<FollowingColours>();
    using SRef = engine::Handle<engine::GameObject> game::ParticalController::*;
    using CRef = engine::Handle<engine::GameObject> game::ParticleEffect::*;
    for (SRef f :
         {&game::ParticalController::RightHand, &game::ParticalController::LeftHand,
          &game::ParticalController::Body, &game::ParticalController::HitGroundLeftHand,
          &game::ParticalController::HitGroundRightHand, &game::ParticalController::ThrowRayMain,
          &game::ParticalController::StoneFromUpLeftHand,
          &game::ParticalController::StoneFromUpRightHand,
          &game::ParticalController::ParticlesFromHandRightHand})
      special.*f = &rt.createObject("Part", &robot);
    for (CRef f :
         {&game::ParticleEffect::PlayerRightHandPoint, &game::ParticleEffect::PlayerAttchPoint,
          &game::ParticleEffect::PunchAttach, &game::ParticleEffect::IceAttach,
          &game::ParticleEffect::Body, &game::ParticleEffect::EffectBlue,
          &game::ParticleEffect::BlueRayHandOptimized, &game::ParticleEffect::Effect20_Optimized,
          &game::ParticleEffect::EffectIce22, &game::ParticleEffect::PinkEffect16,
          &game::ParticleEffect::EffectRed, &game::ParticleEffect::RedRayHandOptimized})
      colour.*f = &rt.createObject("Part", &robot);
    for (int i = 0; i < 10; ++i) rt.runFrame(1.0f / 60);  // warm-up frames
    colour.isOn = true;                                   // an ice press: placed once
    colour.onLateFrame();
    const auto before = static_cast<long long>(mallinfo2().uordblks);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLateTicks; ++i) {
      robot.transform().setPosition({static_cast<float>(i % 7), 0, static_cast<float>(i % 5)});
      special.onLateFrame();
      colour.onLateFrame();
    }
    perTick = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
              kLateTicks;
    heapChange = static_cast<long long>(mallinfo2().uordblks) - before;
  }
  state.counters["heap_change_bytes"] = static_cast<double>(heapChange);
  std::printf(
      "attack late ticks after warm-up: %d late ticks of both followers (6 + 6 position copies "
      "each) change the heap in use by %lld bytes; %.2f us per late tick\n",
      kLateTicks, heapChange, perTick * 1e6);
}
BENCHMARK(BM_AttackLateTickAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
