// Replay benchmarks, on the kept recording of a won story level (the menu, the level selection,
// 80 s of play with attacks and turns): what recording costs next to the headless frame it
// records (the recorder's work before and after each frame: the clock, the events and the step
// written and flushed, a state digest every 60 frames), how many bytes a frame of that play
// takes, and how much faster than real time a headless replay runs (its frames and its digest
// checks). Run with `build/robots-bench --benchmark_filter=Replay`; it prints one summary line
// per goal (recording at most 2% of a frame, at most 200 bytes a frame, replay at least 100x
// real time).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "app/replay/Recording.h"
#include "app/replay/Replay.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"

namespace {

std::filesystem::path sourceFolder() {
  if (const char* env = std::getenv("ROBOTS_SOURCE"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && std::filesystem::exists(exe.parent_path().parent_path() / "content/scenes.json"))
    return exe.parent_path().parent_path();
  return ".";
}

void ReplayStoryLevel(benchmark::State& state) {
  const std::filesystem::path root = sourceFolder();
  std::string error;
  const app::Recording recording =
      app::Recording::read((root / "tests/replays/story-level.rec").string(), error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration frames{}, recording_{}, checks{};
  std::uint64_t frameCount = 0, bytes = 0, matched = 0;
  double gameSeconds = 0;
  for (auto _ : state) {
    app::registerAllTypes();
    engine::Runtime rt;
    engine::TypeRegistry::get().install(rt);
    engine::PhysicsWorld physics(rt);
    rt.setSettings(app::Replayer::startSettings(recording.start));
    engine::ContentLibrary content(rt.assets());
    if (!content.open(root / "content")) {
      state.SkipWithError("the content does not open");
      return;
    }
    rt.catalogue() = content.catalogue();
    platform::loadPlatformContent(root / "content");
    platform::attachPlatformServices(rt);
    struct Detach {
      ~Detach() { platform::resetPlatformServices(); }
    } detach;

    app::Replayer replayer(rt, recording);
    app::Recorder recorder(rt);
    const std::string out =
        (std::filesystem::temp_directory_path() / "robots-replay-bench.rec").string();
    // A player's recording: a digest as often as `--record` takes one.
    app::RecordingStart start = recording.start;
    start.digestEvery = app::RecordingStart{}.digestEvery;
    if (!recorder.open(out, start, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    replayer.prepare();
    replayer.setListener([&recorder](const app::RecordedEvent& e) { recorder.event(e); });
    rt.loadScene(0);
    float step = 0;
    while (replayer.beginFrame(step)) {
      const auto t0 = Clock::now();
      recorder.beforeFrame(step);
      const auto t1 = Clock::now();
      rt.runFrame(step);
      const auto t2 = Clock::now();
      replayer.endFrame();
      const auto t3 = Clock::now();
      recorder.afterFrame();
      const auto t4 = Clock::now();
      recording_ += (t1 - t0) + (t4 - t3);
      frames += t2 - t1;
      checks += t3 - t2;
      gameSeconds += static_cast<double>(step);
      ++frameCount;
    }
    recorder.lastFrame();
    rt.applicationQuit();
    recorder.finish();
    bytes += recorder.bytes();
    matched += replayer.result().digestsMatched;
    std::filesystem::remove(out);
  }
  const double frameMs = std::chrono::duration<double, std::milli>(frames).count();
  const double recordMs = std::chrono::duration<double, std::milli>(recording_).count();
  const double checkMs = std::chrono::duration<double, std::milli>(checks).count();
  const double cost = 100.0 * recordMs / frameMs;
  const double perFrame = static_cast<double>(bytes) / static_cast<double>(frameCount);
  const double speed = gameSeconds / ((frameMs + checkMs) / 1000.0);
  state.counters["record_pct"] = cost;
  state.counters["bytes_per_frame"] = perFrame;
  state.counters["replay_x_realtime"] = speed;
  std::printf(
      "replay: recording costs %.2f%% of a headless frame (%.4f ms of %.4f ms; goal at "
      "most 2%%)\n",
      cost, recordMs / static_cast<double>(frameCount), frameMs / static_cast<double>(frameCount));
  std::printf("replay: %.1f bytes per frame of typical play (goal at most 200)\n", perFrame);
  std::printf(
      "replay: a headless replay runs at %.0fx real time (goal at least 100x); %llu of "
      "%zu digests matched\n",
      speed, static_cast<unsigned long long>(matched),
      recording.digests.size() * static_cast<std::size_t>(state.iterations()));
}

}  // namespace

BENCHMARK(ReplayStoryLevel)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
