// Static scenery: what a whole frame costs per static collider that stands still. A city of
// blocks (each block a parent object holding a row of buildings with box colliders, like the
// gameplay scene's streets) is built at two sizes; the difference of their frame times over the
// difference of their collider counts is the cost of one standing collider per frame, with the
// frame's fixed work (input, dispatch, Bullet's own step) taken out; Bullet alone stepping the
// same number of static bodies is measured likewise, for the part that is Bullet's. Run with
// `build/robots-bench --benchmark_filter=StaticScenery`; it prints one summary line (goal: at
// most 0.005 us per static collider per frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BareBullet.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

constexpr int kPerBlock = 16;
constexpr int kFrames = 200;

/// A runtime with `blocks` city blocks of `kPerBlock` buildings each, after its load frame.
class City {
 public:
  explicit City(int blocks) {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    engine::TypeRegistry::get().install(rt_);
    auto& ground = rt_.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({4000, 1, 4000});
    for (int b = 0; b < blocks; ++b) {
      auto& block = rt_.createObject("Block");
      const int row = b / 40;
      block.transform().setPosition(
          {60.0f * static_cast<float>(b % 40) - 1200, 0, 60.0f * static_cast<float>(row) - 1200});
      block.transform().setEulerAngles({0, 15.0f * static_cast<float>(b % 4), 0});
      for (int i = 0; i < kPerBlock; ++i) {
        auto& building = rt_.createObject("Building", &block);
        const int column = i / 4;
        building.transform().setLocalPosition(
            {12.0f * static_cast<float>(i % 4), 10, 12.0f * static_cast<float>(column)});
        building.addComponent<engine::BoxCollider>().setSize({8, 20, 8});
      }
    }
    rt_.runFrame(engine::Runtime::kFixedDelta);
  }
  void frame() { rt_.runFrame(engine::Runtime::kFixedDelta); }

 private:
  engine::Runtime rt_;
  engine::PhysicsWorld world_{rt_};
};

/// The same static boxes in Bullet alone, stepped as the engine steps its world.
class BulletCity {
 public:
  explicit BulletCity(int blocks) {
    bullet_.addStatic(groundShape_, btTransform::getIdentity());
    for (int b = 0; b < blocks * kPerBlock; ++b) {
      const int row = b / 64;
      bullet_.addStatic(buildingShape_,
                        btTransform(btQuaternion::getIdentity(),
                                    btVector3(12.0f * static_cast<btScalar>(b % 64) - 400, 10,
                                              12.0f * static_cast<btScalar>(row) - 400)));
    }
    bullet_.world().setForceUpdateAllAabbs(false);
    frame();
  }
  void frame() { bullet_.world().stepSimulation(engine::Runtime::kFixedDelta, 0); }

 private:
  btBoxShape groundShape_{btVector3(2000, 0.5f, 2000)};
  btBoxShape buildingShape_{btVector3(4, 10, 4)};
  bench::BareBulletWorld bullet_;
};

template <class Scene>
double timeFrames(Scene& city) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) city.frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void BM_StaticSceneryFrame(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)));
  for (auto _ : state) city.frame();
  state.counters["colliders"] = static_cast<double>(state.range(0) * kPerBlock);
}
BENCHMARK(BM_StaticSceneryFrame)->Arg(10)->Arg(160)->Unit(benchmark::kMicrosecond);

/// Both sizes side by side, alternating runs; the medians give the cost per collider.
void BM_StaticSceneryPerCollider(benchmark::State& state) {
  constexpr int kSmall = 10, kLarge = 160, kRuns = 15;
  double perCollider = 0, small = 0, large = 0, bulletPer = 0;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (auto _ : state) {
    City a(kSmall), b(kLarge);
    BulletCity ba(kSmall), bb(kLarge);
    std::vector<double> ta, tb, tba, tbb;
    timeFrames(a);  // warm caches
    timeFrames(b);
    for (int r = 0; r < kRuns; ++r) {
      ta.push_back(timeFrames(a));
      tb.push_back(timeFrames(b));
      tba.push_back(timeFrames(ba));
      tbb.push_back(timeFrames(bb));
    }
    small = median(ta);
    large = median(tb);
    perCollider = (large - small) / ((kLarge - kSmall) * kPerBlock);
    bulletPer = (median(tbb) - median(tba)) / ((kLarge - kSmall) * kPerBlock);
  }
  state.counters["us_per_collider"] = perCollider * 1e6;
  state.counters["bullet_us_per_collider"] = bulletPer * 1e6;
  std::printf(
      "static scenery: %.4f us per standing collider per frame (goal at most 0.005; frame %.1f us "
      "with %d colliders, %.1f us with %d; Bullet alone stepping the same static bodies %.4f us "
      "per body; median of %d runs of %d frames)\n",
      perCollider * 1e6, large * 1e6, kLarge * kPerBlock, small * 1e6, kSmall * kPerBlock,
      bulletPer * 1e6, kRuns, kFrames);
}
BENCHMARK(BM_StaticSceneryPerCollider)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
