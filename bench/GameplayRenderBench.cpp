// Render benchmark of the game's own gameplay scene: the repository's content brought to story
// level 1 as the menu does (the same steps as the screenshot prelude), then one frame drawn at
// 1280x720 with SDL's offscreen driver and Mesa, waiting for the GPU (glFinish) each frame. The
// content folder is $ROBOTS_CONTENT, else `content/` beside the build folder of this program,
// else the content of the checkout it was built from.
// Run with `build/robots-bench --benchmark_filter=GameplayScene`; it also prints one summary line.
// The second benchmark clones the level's enemy template 1,000 times in front of the camera and
// draws the same frame against a probe: the collected shapes drawn again as instanced boxes with
// the same placements (the cheapest way the 3D pass can draw that many shapes), and prints the
// ratios of the whole frame and of its 3D pass alone to it. Goals: within 1.3x the probe, and the
// 1,000 enemies under 16.7 ms a frame. Both also count the heap allocations the window makes per
// drawn frame after the warm-up (goal: none). With $ROBOTS_BENCH_SCREENSHOT set to a PNG path, the
// 1,000 enemies' last frame is also written there, to look at.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/scenario/ScenarioDriver.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowApp.h"
#include "bench/AllocationCount.h"
#include "bench/BenchWindow.h"
#include "bench/GameplayLevel.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"
#include "platform/shooter/ShooterController.h"
#include "play/DamageManager.h"
#include "transform/SiitingCar.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 300;

/// A runtime at story level 1 of the repository's content (null after skipping `state`).
std::unique_ptr<bench::GameplayLevel> reachLevelOne(benchmark::State& state) {
  std::string error;
  auto level = bench::reachLevelOne(error);
  if (!level) state.SkipWithError(error.c_str());
  return level;
}

void RenderGameplaySceneFrame(benchmark::State& state) {
  auto world = reachLevelOne(state);
  if (!world) return;
  engine::Runtime& rt = world->rt;
  auto window =
      bench::openBenchWindow(state, rt, kWidth, kHeight, [&rt] { rt.runFrame(1.0f / 60); });
  if (!window) return;
  using Clock = std::chrono::steady_clock;
  Clock::duration drawing{};
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt.runFrame(1.0f / 60);
    state.ResumeTiming();
    const auto start = Clock::now();
    bench::startCountingAllocations();
    window->renderFrame();
    window->finish();
    allocations += bench::stopCountingAllocations();
    drawing += Clock::now() - start;
    window->present();
  }
  const double ms = std::chrono::duration<double, std::milli>(drawing).count() /
                    static_cast<double>(state.iterations());
  state.counters["ms"] = ms;
  state.counters["fps"] = 1000.0 / ms;
  state.counters["shapes"] = static_cast<double>(window->scene().lastDrawn());
  const double perFrame =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocations"] = perFrame;
  std::printf(
      "gameplay scene render frame: %.2f ms (%.0f fps) at %dx%d, %zu shapes, %.1f heap "
      "allocations a frame\n",
      ms, 1000.0 / ms, kWidth, kHeight, static_cast<std::size_t>(window->scene().lastDrawn()),
      perFrame);
}

}  // namespace

void RenderGameplaySceneThousandEnemies(benchmark::State& state) {
  constexpr int kEnemies = 1000, kAcross = 40;
  auto world = reachLevelOne(state);
  if (!world) return;
  engine::Runtime& rt = world->rt;
  const engine::GameObject* enemy = nullptr;
  for (engine::Scene* scene : {&rt.activeScene(), &rt.persistentScene()})
    for (const auto& root : scene->roots())
      if (!enemy) enemy = bench::findEnemyTemplate(*root);
  engine::Camera* camera = engine::Camera::current();
  if (!enemy || !camera) {
    state.SkipWithError("the level has no enemy template or no camera");
    return;
  }
  // A 40 x 25 field of enemies on the ground ahead of the camera, 4 units apart.
  const engine::Transform& eye = camera->transform();
  engine::Vec3 forward = eye.rotation() * engine::Vec3{0, 0, 1};
  forward.y = 0;
  forward = forward.normalized();
  const engine::Vec3 right{forward.z, 0, -forward.x};
  const engine::Vec3 ground{eye.position().x, 0, eye.position().z};
  for (int row = 0; row * kAcross < kEnemies; ++row)
    for (int column = 0; column < kAcross; ++column) {
      const float across = static_cast<float>(2 * column - kAcross) * 2;
      const float ahead = 8 + static_cast<float>(row) * 4;
      engine::GameObject* copy =
          rt.instantiate(*enemy, ground + forward * ahead + right * across, engine::Quat{});
      if (!copy) continue;
      copy->setActive(true);
      // The crowd's shots hit one another too: nobody dies, so the field stands and the level
      // goes on (its count of enemies to kill would end it).
      if (auto* health = copy->getComponent<game::DamageManager>()) health->HP = 1000000000;
    }

  // The player outlives the field's fire too, so that every frame shows the HUD rather than the
  // game over dialog and its advert.
  if (const game::SiitingCar* forms = game::SiitingCar::instance.get())
    if (engine::GameObject* player = forms->RobotPlayer.get())
      if (auto* shooter = player->getComponent<platform::ShooterController>())
        shooter->health = 1e9f;
  auto window =
      bench::openBenchWindow(state, rt, kWidth, kHeight, [&rt] { rt.runFrame(1.0f / 60); });
  if (!window) return;
  using Clock = std::chrono::steady_clock;
  Clock::duration drawing{}, passing{}, probing{};
  app::SceneFrame probe;
  std::size_t shapes = 0;
  std::uint64_t allocations = 0;
  int inPlay = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt.runFrame(1.0f / 60);
    state.ResumeTiming();
    auto start = Clock::now();
    bench::startCountingAllocations();
    window->renderFrame();
    window->finish();
    allocations += bench::stopCountingAllocations();
    drawing += Clock::now() - start;
    shapes = window->scene().lastDrawn();
    if (window->hudState().inPlay() && !window->adverts().fullScreen()) ++inPlay;

    // The same frame's 3D pass alone, without the collectors and overlays.
    const app::SceneFrame& drawn = window->scene().lastFrame();
    start = Clock::now();
    window->scene().draw(drawn, 0, 0, kWidth, kHeight);
    window->finish();
    passing += Clock::now() - start;

    // The probe: the same placements as boxes, all opaque, drawn by the 3D pass alone.
    state.PauseTiming();
    probe.view = drawn.view;
    probe.hasGround = drawn.hasGround;
    probe.opaque.clear();
    for (const auto* list : {&drawn.opaque, &drawn.translucent})
      for (app::DrawItem item : *list) {
        item.shape = app::Shape::Box;
        item.alpha = 1;
        probe.opaque.push_back(item);
      }
    state.ResumeTiming();
    start = Clock::now();
    window->scene().draw(probe, 0, 0, kWidth, kHeight);
    window->finish();
    probing += Clock::now() - start;
    window->present();
  }
  if (const char* shot = std::getenv("ROBOTS_BENCH_SCREENSHOT"); shot && *shot) {
    window->renderFrame();
    if (!app::Screenshot::capture(shot, window->width(), window->height()))
      std::fprintf(stderr, "could not write %s\n", shot);
  }
  const auto frames = static_cast<double>(state.iterations());
  const double ms = std::chrono::duration<double, std::milli>(drawing).count() / frames;
  const double passMs = std::chrono::duration<double, std::milli>(passing).count() / frames;
  const double probeMs = std::chrono::duration<double, std::milli>(probing).count() / frames;
  state.counters["ms"] = ms;
  state.counters["probe_ms"] = probeMs;
  state.counters["pass_ms"] = passMs;
  state.counters["ratio"] = ms / probeMs;
  state.counters["pass_ratio"] = passMs / probeMs;
  state.counters["shapes"] = static_cast<double>(shapes);
  const double perFrame = static_cast<double>(allocations) / frames;
  state.counters["allocations"] = perFrame;
  std::printf(
      "gameplay scene with %d enemies: %.2f ms a frame (%.0f fps) at %dx%d, %zu shapes drawn; "
      "its 3D pass alone %.2f ms; instanced boxes of the same placements %.2f ms; ratio %.2f "
      "(3D pass alone %.2f; goals: at most 1.3, under 16.7 ms); %.1f heap allocations a window "
      "frame (goal: 0); the HUD up in %d of %lld frames\n",
      kEnemies, ms, 1000.0 / ms, kWidth, kHeight, shapes, passMs, probeMs, ms / probeMs,
      passMs / probeMs, perFrame, inPlay, static_cast<long long>(state.iterations()));
}

BENCHMARK(RenderGameplaySceneThousandEnemies)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(RenderGameplaySceneFrame)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
