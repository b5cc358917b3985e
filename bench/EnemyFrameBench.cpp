// A frame of the game's own play with N enemies next to Bullet alone stepping the same bodies.
// The repository's content is brought to story level 1 as the menu does; N clones of the level's
// enemy template stand in rings around the player and play on (they walk to the player, crowd
// it and fire at it) until none has changed place for a second (a few keep turning on the spot,
// as in play); the player cannot die meanwhile, and the game's random numbers start from a fixed
// seed, so every run plays the same. Then headless frames of one fixed step each are timed, against
// a bare Bullet world holding a copy of every object of the engine's world at that moment (static
// as static, bodies with the same shape, mass and pose, triggers as collision objects), stepped
// once per frame. The two sides are timed in alternating runs and the medians compared, so load on
// the machine hurts both alike; the heap allocations of the game's frames are counted too. A second
// benchmark does the same for N standing box colliders in an otherwise empty runtime. Run with
// `build/robots-bench --benchmark_filter=EnemyFrame`; one summary line per N (goals: 1,000 enemies
// at most 1.5x Bullet alone, 100 enemies at most 2x; no allocations per frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "app/Registration.h"
#include "app/scenario/ScenarioDriver.h"
#include "bench/BareBullet.h"
#include "bench/GameplayLevel.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"
#include "platform/shooter/ShooterController.h"

namespace {

constexpr int kFrames = 100;
constexpr int kRuns = 15;
constexpr float kStep = engine::Runtime::kFixedDelta;  // one physics step per frame
constexpr float kLongestApproach = 60;                 // seconds of play at most before timing

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

/// Seconds per call of `frame`, over `kFrames` calls.
template <class Frame>
double timeFrames(Frame&& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

/// The medians of alternating timed runs of the game and of Bullet alone, and the heap
/// allocations per game frame.
struct Timing {
  double game = 0, bare = 0, allocations = 0;
};

template <class Game, class Bare>
Timing timeBoth(Game&& game, Bare&& bare) {
  timeFrames(game);  // warm caches
  timeFrames(bare);
  std::vector<double> g, b;
  for (int r = 0; r < kRuns; ++r) {
    g.push_back(timeFrames(game));
    b.push_back(timeFrames(bare));
  }
  bench::startCountingAllocations();
  for (int i = 0; i < kFrames; ++i) game();
  const auto allocations = bench::stopCountingAllocations();
  return {median(g), median(b), static_cast<double>(allocations) / kFrames};
}

std::size_t bulletObjects(btCollisionWorld& world) {
  struct Count final : btBroadphaseAabbCallback {
    std::size_t n = 0;
    bool process(const btBroadphaseProxy*) override { return ++n, true; }
  } count;
  const btVector3 far(btScalar(1e18), btScalar(1e18), btScalar(1e18));
  world.getBroadphase()->aabbTest(-far, far, count);
  return count.n;
}

void EnemyFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string error;
  engine::Random::seed(4242);  // the same play at every run
  auto level = bench::reachLevelOne(error);
  if (!level) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Runtime& rt = level->rt;
  const engine::GameObject* enemy = nullptr;
  for (engine::Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
    for (const auto& root : scene->roots())
      if (!enemy) enemy = bench::findEnemyTemplate(*root);
  auto* player = rt.findObjectOfType<platform::ShooterController>();
  if (!enemy || !player) {
    state.SkipWithError("the level has no enemy template or no player");
    return;
  }
  player->health = 1e30f;  // the crowd fires for as long as the benchmark runs

  // Rings around the player, 1.5 m apart along each ring and between rings, from 10 m out.
  const engine::Vec3 centre = player->transform().position();
  std::vector<engine::GameObject*> enemies;
  for (int ring = 0; static_cast<int>(enemies.size()) < n; ++ring) {
    const float radius = 10 + 1.5f * static_cast<float>(ring);
    const int around = static_cast<int>(2 * 3.14159265f * radius / 1.5f);
    for (int k = 0; k < around && static_cast<int>(enemies.size()) < n; ++k) {
      const float angle = 2 * 3.14159265f * static_cast<float>(k) / static_cast<float>(around);
      const engine::Vec3 at{centre.x + radius * std::sin(angle), 0,
                            centre.z + radius * std::cos(angle)};
      engine::GameObject* copy = rt.instantiate(*enemy, at, engine::Quat{});
      if (!copy) continue;
      copy->setActive(true);
      enemies.push_back(copy);
    }
  }

  // Play until no enemy has moved for a second (they stand around the player, firing).
  std::vector<engine::Vec3> seen(enemies.size());
  int still = 0;
  for (int frame = 0; frame < static_cast<int>(kLongestApproach / kStep) && still < 50; ++frame) {
    rt.runFrame(kStep);
    bool moved = false;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      const engine::Vec3 p = enemies[i]->transform().position();
      moved = moved || !(p == seen[i]);
      seen[i] = p;
    }
    still = moved ? 0 : still + 1;
  }
  int standing = 0;
  float farthest = 0;
  for (engine::GameObject* e : enemies) {
    if (!e->activeInHierarchy()) continue;
    ++standing;
    engine::Vec3 d = e->transform().position() - centre;
    farthest = std::max(farthest, std::sqrt(d.x * d.x + d.z * d.z));
  }

  bench::BareBulletWorld bare;
  bare.mirror(level->physics.bulletWorld());
  bare.world().setForceUpdateAllAabbs(false);
  const std::size_t bodies = bulletObjects(bare.world());
  Timing t;
  const double playedBefore = rt.time();
  for (auto _ : state)
    t = timeBoth([&rt] { rt.runFrame(kStep); }, [&bare] { bare.world().stepSimulation(kStep, 0); });
  // Every timed frame must have been play: the level neither ended nor paused meanwhile.
  if (rt.time() - playedBefore < 0.99 * (kRuns + 2) * kFrames * kStep) {
    state.SkipWithError("the game stopped playing while it was timed");
    return;
  }
  const double ratio = t.game / t.bare;
  state.counters["game_us"] = t.game * 1e6;
  state.counters["bullet_us"] = t.bare * 1e6;
  state.counters["ratio"] = ratio;
  state.counters["allocations_per_frame"] = t.allocations;
  const char* goal = n >= 1000 ? "at most 1.5" : n >= 100 ? "at most 2" : "none";
  std::printf(
      "enemy frame, %d enemies: game %.1f us, Bullet alone %.1f us (the same %zu objects), ratio "
      "%.2f (goal %s); %.2f allocations per frame (goal 0); %d enemies standing, all within "
      "%.1f m, still for %s; medians of %d alternating runs of %d frames\n",
      n, t.game * 1e6, t.bare * 1e6, bodies, ratio, goal, t.allocations, standing, farthest,
      still >= 50 ? "a second" : "less than a second", kRuns, kFrames);
}
BENCHMARK(EnemyFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A runtime with `n` standing box colliders on a grid, after its load frame.
class Colliders {
 public:
  explicit Colliders(int n) {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    engine::TypeRegistry::get().install(rt_);
    for (int i = 0; i < n; ++i) {
      auto& box = rt_.createObject("Box");
      const int row = i / 40;
      box.transform().setPosition(
          {12.0f * static_cast<float>(i % 40) - 240, 5, 12.0f * static_cast<float>(row) - 240});
      box.addComponent<engine::BoxCollider>().setSize({8, 10, 8});
    }
    rt_.runFrame(kStep);
  }
  void frame() { rt_.runFrame(kStep); }
  engine::PhysicsWorld& physics() { return world_; }

 private:
  engine::Runtime rt_;
  engine::PhysicsWorld world_{rt_};
};

void EnemyFrameStaticColliders(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Colliders game(n);
  bench::BareBulletWorld bare;
  bare.mirror(game.physics().bulletWorld());
  bare.world().setForceUpdateAllAabbs(false);
  Timing t;
  for (auto _ : state)
    t = timeBoth([&game] { game.frame(); }, [&bare] { bare.world().stepSimulation(kStep, 0); });
  const double ratio = t.game / t.bare;
  state.counters["game_us"] = t.game * 1e6;
  state.counters["bullet_us"] = t.bare * 1e6;
  state.counters["ratio"] = ratio;
  state.counters["allocations_per_frame"] = t.allocations;
  std::printf(
      "static colliders, %d standing: frame %.2f us, Bullet alone %.2f us (the same %zu objects), "
      "ratio %.2f; %.2f allocations per frame (goal 0); medians of %d alternating runs of %d "
      "frames\n",
      n, t.game * 1e6, t.bare * 1e6, bulletObjects(bare.world()), ratio, t.allocations, kRuns,
      kFrames);
}
BENCHMARK(EnemyFrameStaticColliders)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
