// Render benchmark of the game's own gameplay scene: the repository's content brought to story
// level 1 as the menu does (the same steps as the screenshot prelude), then one frame drawn at
// 1280x720 with SDL's offscreen driver and Mesa, waiting for the GPU (glFinish) each frame. The
// content folder is $ROBOTS_CONTENT, else `content/` beside the build folder of this program,
// else the content of the checkout it was built from.
// Run with `build/robots-bench --benchmark_filter=GameplayScene`; it also prints one summary line.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "app/scenario/ScenarioDriver.h"
#include "app/window/WindowApp.h"
#include "bench/BenchWindow.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 300;

constexpr const char* kToLevelOne =
    "start\n"
    "await scene MainMenu within 10\n"
    "call GunSelection.SelectMode(1)\n"
    "set Preferences.Level 1\n"
    "load GamePlayRobots\n"
    "seconds 1\n"
    "call GameManager.HideMsnBriefingNow()\n"
    "seconds 0.5\n";

std::filesystem::path contentFolder() {
  if (const char* env = std::getenv("ROBOTS_CONTENT"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path().parent_path() / "content";
    if (std::filesystem::exists(beside / "scenes.json")) return beside;
  }
  // The content of the checkout this program was built from, wherever its build folder is.
  if (std::filesystem::path built = ROBOTS_CONTENT_DIR;
      std::filesystem::exists(built / "scenes.json"))
    return built;
  return "content";
}

void RenderGameplaySceneFrame(benchmark::State& state) {
  app::registerAllTypes();
  engine::Runtime rt;
  engine::TypeRegistry::get().install(rt);
  engine::PhysicsWorld physics(rt);
  rt.setSettings(std::make_unique<engine::Settings>());
  engine::ContentLibrary content(rt.assets());
  const std::filesystem::path folder = contentFolder();
  if (!content.open(folder)) {
    state.SkipWithError(("the content in " + folder.string() + " does not open").c_str());
    return;
  }
  rt.catalogue() = content.catalogue();
  platform::loadPlatformContent(folder);
  platform::attachPlatformServices(rt);
  struct Detach {
    ~Detach() { platform::resetPlatformServices(); }
  } detach;
  app::ScenarioDriver driver(rt);
  app::ScenarioOutcome reached = driver.run(kToLevelOne, "gameplay");
  if (reached.exitCode != 0) {
    state.SkipWithError(("the gameplay scene was not reached: " + reached.message).c_str());
    return;
  }

  auto window =
      bench::openBenchWindow(state, rt, kWidth, kHeight, [&rt] { rt.runFrame(1.0f / 60); });
  if (!window) return;
  using Clock = std::chrono::steady_clock;
  Clock::duration drawing{};
  for (auto _ : state) {
    state.PauseTiming();
    rt.runFrame(1.0f / 60);
    state.ResumeTiming();
    const auto start = Clock::now();
    window->renderFrame();
    window->finish();
    drawing += Clock::now() - start;
    window->present();
  }
  const double ms = std::chrono::duration<double, std::milli>(drawing).count() /
                    static_cast<double>(state.iterations());
  state.counters["ms"] = ms;
  state.counters["fps"] = 1000.0 / ms;
  state.counters["shapes"] = static_cast<double>(window->scene().lastDrawn());
  std::printf("gameplay scene render frame: %.2f ms (%.0f fps) at %dx%d, %zu shapes\n", ms,
              1000.0 / ms, kWidth, kHeight, static_cast<std::size_t>(window->scene().lastDrawn()));
}

}  // namespace

BENCHMARK(RenderGameplaySceneFrame)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
