// Allocations per frame in real play while firing, in the three play modes (story level 1, the
// death match and the helicopter attack): a player's input is written here (the menu, the mode,
// the level's opening panel, then the fire key held for ten seconds), replayed headless into the
// game with its content, and the heap allocations of every frame are counted. The first four
// seconds of firing (longer than a shot lives, so the pools hold all that fly at once) are left
// out; the summary line of each mode gives the mean and the worst frame of the rest, and the call
// stacks of the first few allocations go to stderr. Run with `build/robots-bench
// --benchmark_filter=PlayAllocations` (goal: 0 allocations per frame in every mode).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "app/Registration.h"
#include "app/replay/Recording.h"
#include "app/replay/Replay.h"
#include "bench/GameplayLevel.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"

namespace {

constexpr int kFireFrames = 600;    // ten seconds with the fire key held
constexpr int kWarmUpFrames = 240;  // the first four seconds, while the pools fill
constexpr int kLeftCtrl = 0x400000E0;

using bench::contentFolder;

/// A player's input in the recording format: frames of 1/60 s, clicks on named objects, keys.
class Input {
 public:
  explicit Input(unsigned seed) {
    text_ = "robots-recording 1\nseed " + std::to_string(seed) +
            "\nclock 1798243200\nwindow 1280 720\ndigest-every 60\nstart\n";
  }
  Input& frames(int n) {
    for (int i = 0; i < n; ++i) {
      text_ += first_ ? "f 3c888889\n" : "f\n";
      first_ = false;
    }
    return *this;
  }
  Input& seconds(double s) { return frames(static_cast<int>(std::lround(s * 60))); }
  Input& click(const std::string& path) {
    text_ += "c " + path + "\n";
    return frames(1);
  }
  Input& key(int code, bool down) {
    text_ += "k " + std::to_string(code) + (down ? " 1 0\n" : " 0 0\n");
    return *this;
  }
  Input& tap(int code) { return key(code, true).frames(1).key(code, false).frames(1); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool first_ = true;
};

/// The menu, the mode (and for the story, level 1), the level's opening panel; then the frame
/// at which the fire key goes down.
Input playInput(int mode) {
  Input in(4242);
  in.seconds(6).click("/Canvas/dailMainMenu/Play").seconds(0.5);
  in.click("/Canvas/dailLevelSelection/characterselection/Continue").seconds(0.5);
  if (mode == 0) {
    in.click("/Canvas/dailLevelSelection/ModePanel/Story").seconds(0.5);
    in.click("/Canvas/storymode/Levels/Level1").seconds(0.3);
    in.click("/Canvas/storymode/objectivepanel/Ok").seconds(0.3);
    in.click("/Canvas/storymode/Play");
  } else {
    in.click(mode == 1 ? "/Canvas/dailLevelSelection/ModePanel/DeathMatch"
                       : "/Canvas/dailLevelSelection/ModePanel/Helicopter");
  }
  // The interstitial before the level is closed with Escape; then the loading scene.
  in.frames(2).tap(27).seconds(8).click("/Canvas/msnPanel/Ok").seconds(1);
  return in;
}

void PlayAllocations(benchmark::State& state) {
  static const char* const kModes[] = {"story", "death match", "helicopter attack"};
  const int mode = static_cast<int>(state.range(0));
  Input in = playInput(mode);
  in.key(kLeftCtrl, true).frames(kFireFrames).key(kLeftCtrl, false).frames(1);
  const auto path = std::filesystem::temp_directory_path() / "robots-play-allocations.input";
  {
    std::ofstream out(path);
    out << in.text();
  }
  std::string error;
  const app::Recording recording = app::Recording::read(path.string(), error);
  std::filesystem::remove(path);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The frame at which the fire key goes down: the recorded frames less the held ones.
  const int fireFrom = static_cast<int>(recording.frames.size()) - kFireFrames - 1;
  std::vector<std::uint64_t> perFrame;
  perFrame.reserve(recording.frames.size());
  for (auto _ : state) {
    perFrame.clear();
    app::registerAllTypes();
    engine::Runtime rt;
    engine::TypeRegistry::get().install(rt);
    engine::PhysicsWorld physics(rt);
    rt.setSettings(app::Replayer::startSettings(recording.start));
    engine::ContentLibrary content(rt.assets());
    if (!content.open(contentFolder())) {
      state.SkipWithError("the content does not open");
      return;
    }
    rt.catalogue() = content.catalogue();
    platform::loadPlatformContent(contentFolder());
    platform::attachPlatformServices(rt);
    struct Detach {
      ~Detach() { platform::resetPlatformServices(); }
    } detach;
    app::Replayer replayer(rt, recording);
    replayer.prepare();
    rt.loadScene(0);
    float step = 0;
    const auto measuredFrom = static_cast<std::size_t>(std::max(0, fireFrom + kWarmUpFrames));
    while (replayer.beginFrame(step)) {
      if (perFrame.size() == measuredFrom) bench::keepAllocationTraces();
      bench::startCountingAllocations();
      rt.runFrame(step);
      perFrame.push_back(bench::stopCountingAllocations());
      replayer.endFrame();
    }
    bench::printAllocationTraces("while firing");
    rt.applicationQuit();
  }
  const auto from = static_cast<std::size_t>(std::max(0, fireFrom + kWarmUpFrames));
  const auto to = std::min(perFrame.size(), static_cast<std::size_t>(fireFrom + kFireFrames));
  std::uint64_t total = 0, worst = 0;
  for (std::size_t i = from; i < to; ++i) {
    total += perFrame[i];
    worst = std::max(worst, perFrame[i]);
  }
  const double frames = to > from ? static_cast<double>(to - from) : 1.0;
  const double mean = static_cast<double>(total) / frames;
  state.counters["allocations_per_frame"] = mean;
  state.counters["worst_frame"] = static_cast<double>(worst);
  std::printf(
      "allocations in play, %s, firing: %.2f per frame (worst frame %llu) over %zu frames "
      "(goal 0)\n",
      kModes[mode], mean, static_cast<unsigned long long>(worst), to > from ? to - from : 0);
}

}  // namespace

BENCHMARK(PlayAllocations)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
