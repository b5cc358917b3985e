#pragma once
// Runs the game without a window at a fixed frame step: the `robots` executable's loop for
// plain runs, and the frame function it hands the scenario driver. After every frame it shows
// the progress of a scene loading in the background on the terminal (only when one is given:
// the executable passes stdout when it is a TTY). SIGINT and SIGTERM ask the loop to stop; it
// then quits cleanly (application-quit notification, stored settings flushed).

#include <cstdint>
#include <cstdio>
#include <optional>

#include "app/LoadProgress.h"
#include "engine/Runtime.h"

namespace app {

/// The headless frame loop of one runtime.
class HeadlessRunner {
 public:
  /// Fixed frame step of headless runs.
  static constexpr float kFrameStep = 1.0f / 60.0f;
  /// How long a plain run lasts when neither seconds nor frames are given.
  static constexpr double kDefaultSeconds = 10.0;

  /// How long a plain run lasts; without either, `kDefaultSeconds`.
  struct Limits {
    std::optional<double> seconds;
    std::optional<std::uint64_t> frames;
  };

  /// Runs `runtime`; progress lines go to `terminal` (null: none are shown).
  HeadlessRunner(engine::Runtime& runtime, std::FILE* terminal);

  /// `out` when it is a terminal, else null.
  static std::FILE* terminalFor(std::FILE* out);

  /// Appends every scene of `catalogue` to the runtime's catalogue, with its loads followed.
  /// `catalogue` must outlive the runtime's use of it.
  void useCatalogue(const engine::SceneCatalogue& catalogue);
  /// The load progress the runner shows.
  LoadProgress& progress() { return progress_; }

  /// Runs one frame of `step` seconds and updates the progress line.
  void runFrame(float step);
  /// Starts the game at build index 0 and runs it for `limits`, or until the game asks to quit
  /// or a signal arrives; then sends the application-quit notification. Returns the exit code
  /// (2 when the catalogue has no scenes).
  int runGame(const Limits& limits);

  /// Installs the SIGINT and SIGTERM handlers (a second signal ends the process at once).
  static void installSignalHandlers();
  /// True once a handled signal arrived.
  static bool stopRequested();

 private:
  engine::Runtime& runtime_;
  std::FILE* terminal_;
  LoadProgress progress_;
};

}  // namespace app
