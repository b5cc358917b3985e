// Shooting benchmarks: what 200 live projectiles cost per physics tick (each ray-casting the
// segment it travels, as a whole frame of one fixed step) next to 200 bare Bullet ray casts of
// the same segments in a Bullet world of the same static city, and whether firing after a
// warm-up touches the heap (shots come from the weapon launcher's pool). Run with
// `build/robots-bench --benchmark_filter=Shooting`; the ratio benchmark and the allocation
// benchmark each print one summary line (goals: ratio at most 1.5; no allocations).
//
// The allocation benchmark counts the heap allocations of a volley and its flight (through the
// frame benchmark's counting `operator new`), and also reports the pool's size and the heap in
// use (`mallinfo2`) before and after it.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/BareBullet.h"
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Poolable.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/weapons/WeaponTypes.h"

namespace {

constexpr int kShots = 200;
constexpr int kTicks = 100;
constexpr int kBuildings = 64;
constexpr float kGround = 400;
const engine::Vec3 kBuildingSize{12, 30, 12};
/// Shots fly above the roofs, so every cast runs its whole segment through the broadphase.
constexpr float kFlightHeight = 40;
constexpr float kSpeed = 60;

engine::Vec3 buildingAt(int i) {
  const int row = i / 8;
  return {40.0f * static_cast<float>(i % 8) - 140, kBuildingSize.y / 2,
          40.0f * static_cast<float>(row) - 140 + 20};
}

/// Shot `i` of the fan: where it starts and which way it flies (level, round a circle).
engine::Vec3 shotStart(int i) {
  const int row = i / 20;
  return {static_cast<float>(i % 20) * 4 - 40, kFlightHeight, static_cast<float>(row) * 4 - 20};
}
engine::Vec3 shotDirection(int i) {
  const float a = 6.2831853f * static_cast<float>(i) / kShots;
  return {std::sin(a), 0, std::cos(a)};
}

/// The city in the engine, with a weapon whose projectile template is poolable.
class EngineShots {
 public:
  EngineShots() {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    platform::registerWeaponTypes();
    engine::TypeRegistry::get().install(rt_);
    auto& ground = rt_.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({kGround, 1, kGround});
    for (int i = 0; i < kBuildings; ++i) {
      auto& b = rt_.createObject("Building");
      b.transform().setPosition(buildingAt(i));
      b.addComponent<engine::BoxCollider>().setSize(kBuildingSize);
    }
    rt_.createObject("Pool").addComponent<platform::ObjectPool>();
    bullet_ = &rt_.createObject("Bullet");
    auto& p = bullet_->addComponent<platform::Projectile>();
    p.lifetime = 0;
    bullet_->addComponent<platform::Poolable>();
    bullet_->setActive(false);
    auto& gun = rt_.createObject("Gun");
    weapon_ = &gun.addComponent<platform::WeaponLauncher>();
    platform::Launcher l;
    l.projectile = bullet_;
    l.fireInterval = 0;
    l.ammo = 0;
    l.speed = kSpeed;
    l.range = 1e6f;
    weapon_->launchers = {l};
    rt_.runFrame(engine::Runtime::kFixedDelta);
  }

  /// Fires the fan of `kShots` projectiles from the gun, each from its own spot and heading.
  void fireFan(float range) {
    weapon_->launchers[0].range = range;
    engine::Transform& tr = weapon_->gameObject().transform();
    for (int i = 0; i < kShots; ++i) {
      tr.setPosition(shotStart(i));
      tr.setRotation(engine::Quat::lookRotation(shotDirection(i)));
      weapon_->Launch();
    }
  }
  void tick() { rt_.runFrame(engine::Runtime::kFixedDelta); }
  int freeInPool() const {
    const platform::ObjectPool* pool = platform::ObjectPool::main.get();
    return pool ? pool->freeCount() : 0;
  }
  int pooled() const {
    const platform::ObjectPool* pool = platform::ObjectPool::main.get();
    return pool ? pool->pooledCount() : 0;
  }

 private:
  engine::Runtime rt_;
  engine::PhysicsWorld world_{rt_};
  engine::GameObject* bullet_ = nullptr;
  platform::WeaponLauncher* weapon_ = nullptr;
};

/// The same city in Bullet alone, and the same segments cast with `rayTest`.
class BulletRays {
 public:
  BulletRays() {
    addStatic(groundShape_, {0, -0.5f, 0});
    for (int i = 0; i < kBuildings; ++i) addStatic(buildingShape_, buildingAt(i));
    bullet_.world().updateAabbs();
    for (int i = 0; i < kShots; ++i) at_.push_back(shotStart(i));
  }

  /// One tick: every shot casts the segment it travels and moves on.
  int tick() {
    int hits = 0;
    const float step = kSpeed * engine::Runtime::kFixedDelta;
    for (int i = 0; i < kShots; ++i) {
      const engine::Vec3 from = at_[static_cast<std::size_t>(i)];
      const engine::Vec3 to = from + shotDirection(i) * step;
      const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
      btCollisionWorld::ClosestRayResultCallback result(a, b);
      bullet_.world().rayTest(a, b, result);
      if (result.hasHit()) ++hits;
      at_[static_cast<std::size_t>(i)] = to;
    }
    return hits;
  }

 private:
  void addStatic(btCollisionShape& shape, engine::Vec3 at) {
    bullet_.addStatic(shape, btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
  }

  btBoxShape groundShape_{btVector3(kGround / 2, 0.5f, kGround / 2)};
  btBoxShape buildingShape_{
      btVector3(kBuildingSize.x / 2, kBuildingSize.y / 2, kBuildingSize.z / 2)};
  bench::BareBulletWorld bullet_;
  std::vector<engine::Vec3> at_;
};

/// Ticks of the engine's world with the fan of shots in flight, or with none (what a tick of
/// that world costs without projectiles: its Bullet step and frame, which bare casts do not pay).
double timeEngine(bool fire = true) {
  EngineShots shots;
  if (fire) shots.fireFan(1e6f);
  shots.tick();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i) shots.tick();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double timeBullet() {
  BulletRays rays;
  rays.tick();
  auto start = std::chrono::steady_clock::now();
  int hits = 0;
  for (int i = 0; i < kTicks; ++i) hits += rays.tick();
  benchmark::DoNotOptimize(hits);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ShootingTickEngine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto shots = std::make_unique<EngineShots>();
    shots->fireFan(1e6f);
    shots->tick();
    state.ResumeTiming();
    for (int i = 0; i < kTicks; ++i) shots->tick();
    state.PauseTiming();
    shots.reset();
    state.ResumeTiming();
  }
  state.counters["tick_us"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTicks,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShootingTickEngine)->Unit(benchmark::kMillisecond);

void BM_ShootingTickBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto rays = std::make_unique<BulletRays>();
    state.ResumeTiming();
    int hits = 0;
    for (int i = 0; i < kTicks; ++i) hits += rays->tick();
    benchmark::DoNotOptimize(hits);
    state.PauseTiming();
    rays.reset();
    state.ResumeTiming();
  }
  state.counters["tick_us"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTicks,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShootingTickBullet)->Unit(benchmark::kMillisecond);

/// Both side by side, alternating runs. Each engine run is set against the bare run just before
/// it and the idle run just after it, and the ratio is the median of those paired ratios: on a
/// shared machine whose speed shifts between runs, a pair taken at one moment sees one speed,
/// where the medians of the two sides taken apart may come from different ones.
void BM_ShootingTickRatio(benchmark::State& state) {
  constexpr int kRuns = 15;
  std::vector<double> bullet, ours, idle;
  for (auto _ : state) {
    bullet.clear();
    ours.clear();
    idle.clear();
    timeBullet();  // warm caches and the allocator
    timeEngine();
    for (int r = 0; r < kRuns; ++r) {
      bullet.push_back(timeBullet());
      ours.push_back(timeEngine());
      idle.push_back(timeEngine(false));
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double b = median(bullet) / kTicks, e = median(ours) / kTicks;
  const double i = median(idle) / kTicks;
  std::vector<double> ratios, shares;
  for (std::size_t r = 0; r < ours.size(); ++r) {
    ratios.push_back(ours[r] / bullet[r]);
    shares.push_back((ours[r] - idle[r]) / bullet[r]);
  }
  const double ratio = median(ratios), share = median(shares);
  state.counters["ratio"] = ratio;
  state.counters["projectiles_ratio"] = share;
  std::printf(
      "shooting tick ratio: %.2f (%d live projectiles: engine tick %.1f us, %d bare Bullet ray "
      "casts %.1f us; %d static buildings, median of %d paired runs of %d ticks)\n"
      "shooting projectiles ratio: %.2f (what the projectiles add to a tick: %.1f us, the tick "
      "less the same world's tick with none in flight, %.1f us, which steps Bullet and runs "
      "the frame)\n",
      ratio, kShots, e * 1e6, kShots, b * 1e6, kBuildings, kRuns, kTicks, share, (e - i) * 1e6,
      i * 1e6);
}
BENCHMARK(BM_ShootingTickRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Shots that end after a few ticks go back to the pool; after two warm-up volleys, a third
/// volley and its flight are measured.
void BM_ShootingAllocations(benchmark::State& state) {
  constexpr float kShortRange = 3;  // 3 ticks of flight at 60 m/s
  long long heapChange = 0;
  std::uint64_t allocations = 0;
  int pooledBefore = 0, pooledAfter = 0, freeAfter = 0;
  for (auto _ : state) {
    EngineShots shots;
    for (int volley = 0; volley < 2; ++volley) {
      shots.fireFan(kShortRange);
      for (int i = 0; i < 6; ++i) shots.tick();
    }
    pooledBefore = shots.pooled();
    const auto before = static_cast<long long>(mallinfo2().uordblks);
    bench::startCountingAllocations();
    shots.fireFan(kShortRange);
    for (int i = 0; i < 6; ++i) shots.tick();
    allocations = bench::stopCountingAllocations();
    heapChange = static_cast<long long>(mallinfo2().uordblks) - before;
    pooledAfter = shots.pooled();
    freeAfter = shots.freeInPool();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["heap_change_bytes"] = static_cast<double>(heapChange);
  state.counters["pool_growth"] = pooledAfter - pooledBefore;
  std::printf(
      "firing after warm-up: a volley of %d shots and its 6 ticks make %llu heap allocations "
      "(goal 0) and change the heap in use by %lld bytes; the pool holds %d clones before and %d "
      "after (%d free)\n",
      kShots, static_cast<unsigned long long>(allocations), heapChange, pooledBefore, pooledAfter,
      freeAfter);
}
BENCHMARK(BM_ShootingAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
