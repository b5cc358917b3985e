// Main-menu benchmarks on the repository's content (the folder is $ROBOTS_CONTENT, else
// `content/` beside the build folder of this program):
//  - MenuSceneLoad: "MainMenu" from the load request to the end of its first frame, which copies
//    the 3D garage in (goal: under 20 ms).
//  - MenuSteadyFrame/<screen>: one frame of the menu with nothing pressed, on the main screen and
//    on the story level selection (whose snap-scrolling list works every frame); a steady frame
//    must not touch the heap.
// Run with `build/robots-bench --benchmark_filter=Menu`; each benchmark also prints one summary
// line.
//
// Allocations are counted at `malloc` (which every `operator new` of this program reaches):
// the frame benchmark's allocator owns `operator new` here, so this file counts one level below
// it, forwarding to the C library's own allocator.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "app/scenario/ScenarioDriver.h"
#include "bench/GameplayLevel.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"

namespace {

std::atomic<bool> gCountingMallocs{false};
std::atomic<std::uint64_t> gMallocs{0};

}  // namespace

// A sanitizer owns `malloc` itself: there nothing is counted and the steady-frame benchmark skips.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ROBOTS_MENU_BENCH_COUNTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ROBOTS_MENU_BENCH_COUNTS 0
#endif
#endif
#ifndef ROBOTS_MENU_BENCH_COUNTS
#define ROBOTS_MENU_BENCH_COUNTS 1
#endif

#if ROBOTS_MENU_BENCH_COUNTS
extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) {
  if (gCountingMallocs.load(std::memory_order_relaxed))
    gMallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
#endif

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteadyFrames = 600;

using bench::contentFolder;

/// The game as the executable sets it up, in memory, on the repository's content.
struct Game {
  engine::Runtime rt;
  engine::PhysicsWorld physics{rt};
  engine::ContentLibrary content{rt.assets()};
  bool opened = false;

  Game() {
    // Once per program: the types do not change between benchmarks.
    static const bool registered = (app::registerAllTypes(), true);
    (void)registered;
    engine::TypeRegistry::get().install(rt);
    rt.setSettings(std::make_unique<engine::Settings>());
    const std::filesystem::path folder = contentFolder();
    opened = content.open(folder);
    rt.catalogue() = content.catalogue();
    platform::loadPlatformContent(folder);
    platform::attachPlatformServices(rt);
  }
  ~Game() { platform::resetPlatformServices(); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Runs a script; the reason it failed, or empty.
  std::string script(const std::string& text) {
    app::ScenarioDriver driver(rt);
    app::ScenarioOutcome o = driver.run(text, "menu-bench");
    return o.exitCode == 0 ? std::string() : o.message;
  }
};

struct Summary {
  double loadMs = -1;
  struct Steady {
    const char* screen = nullptr;
    std::uint64_t allocations = 0;
    int frames = 0;
    double frameUs = 0;
  } steady[2];

  ~Summary() {
    if (loadMs >= 0)
      std::printf("menu scene load to first frame: %.2f ms (goal under 20 ms)\n", loadMs);
    for (const Steady& s : steady)
      if (s.screen)
        std::printf("menu steady frame (%s): %.1f us, %llu heap allocations over %d frames\n",
                    s.screen, s.frameUs, static_cast<unsigned long long>(s.allocations), s.frames);
    std::fflush(stdout);
  }
};
Summary gSummary;

void MenuSceneLoad(benchmark::State& state) {
  Game game;
  if (!game.opened) {
    state.SkipWithError("the content does not open");
    return;
  }
  if (std::string why = game.script("start\nawait scene MainMenu within 10\nframes 2\n");
      !why.empty()) {
    state.SkipWithError(("the main menu was not reached: " + why).c_str());
    return;
  }
  double totalMs = 0;
  std::int64_t loads = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // The load takes effect at the end of the frame that asked for it; the next frame is the
    // menu's first (the garage copy, the cash label, the store's counters).
    game.rt.loadScene("MainMenu");
    game.rt.runFrame(kStep);
    game.rt.runFrame(kStep);
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++loads;
  }
  // The menu's first frame ran: the garage copy (with its camera) stands beside its template.
  if (std::string why = game.script("expect scene MainMenu\nexpect count Camera == 3\n");
      !why.empty()) {
    state.SkipWithError(("the menu did not reach its first frame: " + why).c_str());
    return;
  }
  gSummary.loadMs = loads ? totalMs / static_cast<double>(loads) : 0;
  state.counters["ms"] = gSummary.loadMs;
}
BENCHMARK(MenuSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(40);

void MenuSteadyFrame(benchmark::State& state) {
  const bool levels = state.range(0) == 1;
  Game game;
  if (!game.opened) {
    state.SkipWithError("the content does not open");
    return;
  }
  std::string to = "start\nawait scene MainMenu within 10\nframes 2\n";
  if (levels)
    to +=
        "click /Canvas/dailMainMenu/Play\n"
        "click /Canvas/dailLevelSelection/characterselection/Continue\n"
        "click /Canvas/dailLevelSelection/ModePanel/Story\n";
  // Long enough for the music's first loop, the list's snapping and every first frame.
  to += "seconds 20\n";
  if (std::string why = game.script(to); !why.empty()) {
    state.SkipWithError(("the menu screen was not reached: " + why).c_str());
    return;
  }
  Summary::Steady& s = gSummary.steady[levels ? 1 : 0];
  s.screen = levels ? "level selection" : "main screen";
  // The count must see an allocation for its zero to mean anything.
  gMallocs.store(0);
  gCountingMallocs.store(true);
  auto probe = std::make_unique<std::string>(64, 'x');
  benchmark::DoNotOptimize(probe.get());
  gCountingMallocs.store(false);
  probe.reset();
  if (gMallocs.load() == 0) {
    state.SkipWithError("allocations are not counted in this build");
    return;
  }
  gMallocs.store(0);
  gCountingMallocs.store(true);
  int frames = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game.rt.runFrame(kStep);
    ++frames;
  }
  const auto t1 = std::chrono::steady_clock::now();
  gCountingMallocs.store(false);
  s.allocations = gMallocs.load();
  s.frames = frames;
  s.frameUs = frames ? std::chrono::duration<double, std::micro>(t1 - t0).count() / frames : 0;
  state.counters["allocations"] = static_cast<double>(s.allocations);
  if (s.allocations != 0) state.SkipWithError("a steady menu frame allocated on the heap");
}
BENCHMARK(MenuSteadyFrame)->Arg(0)->Arg(1)->Iterations(kSteadyFrames);

}  // namespace
