#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/settings/Settings.h"

namespace {

/// A settings file in a fresh temporary directory, removed afterwards.
class ScratchSettingsFile {
 public:
  ScratchSettingsFile() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/settings-bench-XXXXXX";
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~ScratchSettingsFile() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  ScratchSettingsFile(const ScratchSettingsFile&) = delete;
  ScratchSettingsFile& operator=(const ScratchSettingsFile&) = delete;

  /// The database path, or "" (an in-memory store) if no directory could be made.
  std::string path() const { return dir_.empty() ? "" : dir_ + "/settings.db"; }

 private:
  std::string dir_;
};

/// Fills the store the way a played game would: a few dozen keys of each kind.
void fill(engine::Settings& settings) {
  for (int i = 0; i < 40; ++i) {
    settings.setInt("int " + std::to_string(i), i);
    settings.setFloat("float " + std::to_string(i), static_cast<float>(i) * 0.25f);
    settings.setString("string " + std::to_string(i), "value " + std::to_string(i));
  }
  settings.flush();
}

// One frame in which one stored key changed, then a flush: the cost of one SQLite transaction
// (hand-over to the writer thread, commit, wake-up).
void BM_SettingsFrameOneKeyChanged(benchmark::State& state) {
  ScratchSettingsFile scratch;
  engine::Settings settings(scratch.path());
  if (settings.path().empty()) {
    state.SkipWithError("no settings file could be created");
    return;
  }
  fill(settings);
  const std::uint64_t before = settings.committedTransactions();
  int value = 0;
  for (auto _ : state) {
    settings.setInt("int 7", ++value);
    settings.endFrame();
    settings.flush();
  }
  state.counters["transactions/frame"] =
      benchmark::Counter(static_cast<double>(settings.committedTransactions() - before) /
                         static_cast<double>(state.iterations()));
  state.counters["checkpoints"] = static_cast<double>(settings.checkpoints());
}
BENCHMARK(BM_SettingsFrameOneKeyChanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The end of a frame that changed nothing: no I/O, no allocation.
void BM_SettingsFrameNoChange(benchmark::State& state) {
  ScratchSettingsFile scratch;
  engine::Settings settings(scratch.path());
  fill(settings);
  for (auto _ : state) {
    settings.setInt("int 7", 7);  // equal to the stored value
    settings.endFrame();
  }
  benchmark::DoNotOptimize(settings.committedTransactions());
}
BENCHMARK(BM_SettingsFrameNoChange)->Unit(benchmark::kNanosecond);

// Reading one value, as gameplay code does many times a frame.
void BM_SettingsGetFloat(benchmark::State& state) {
  engine::Settings settings;
  fill(settings);
  for (auto _ : state) benchmark::DoNotOptimize(settings.getFloat("float 21"));
}
BENCHMARK(BM_SettingsGetFloat)->Unit(benchmark::kNanosecond);

}  // namespace
