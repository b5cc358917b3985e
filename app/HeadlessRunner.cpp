/*
 * Runs the game without a window, at a fixed step and without pacing, until a limit, a quit from
 * the game or a stop signal. The runtime's catalogue must be filled, as useCatalogue() does,
 * before runGame(), which starts at scene 0. The signal handler only sets a flag, which the loop
 * reads between frames.
 */
#include "app/HeadlessRunner.h"

#include <csignal>
#include <string>

#include <unistd.h>

#include "engine/Log.h"

namespace app {

namespace {

volatile std::sig_atomic_t gStop = 0;

extern "C" void onStopSignal(int) {
  gStop = 1;
}

}  // namespace

HeadlessRunner::HeadlessRunner(engine::Runtime& runtime, std::FILE* terminal)
    : runtime_(runtime), terminal_(terminal) {}

std::FILE* HeadlessRunner::terminalFor(std::FILE* out) {
  return out && isatty(fileno(out)) ? out : nullptr;
}

void HeadlessRunner::useCatalogue(const engine::SceneCatalogue& catalogue) {
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    int index = static_cast<int>(i);
    std::string name = catalogue.nameAt(index);
    // The maker keeps a reference to catalogue, which must therefore outlive the runtime's use of
    // it.
    runtime_.catalogue().add(
        name, progress_.track(name, [&catalogue, index] { return catalogue.make(index); }));
  }
}

void HeadlessRunner::runFrame(float step) {
  runtime_.runFrame(step);
  progress_.show(terminal_);
}

int HeadlessRunner::runGame(const Limits& limits) {
  if (runtime_.catalogue().size() == 0) {
    engine::log("robots: the content catalogue has no scenes; nothing to run");
    return 2;
  }
  std::optional<double> seconds = limits.seconds;
  // The default applies only when neither limit is given; with both, the one reached first ends
  // the run.
  if (!seconds && !limits.frames) seconds = kDefaultSeconds;
  runtime_.loadScene(0);
  const double startTime = runtime_.unscaledTime();
  std::uint64_t frames = 0;
  for (;;) {
    // The ends are tested before a frame, so a limit of 0 frames runs none.
    if (stopRequested()) {
      engine::log("robots: stopping on a signal");
      break;
    }
    if (runtime_.quitRequested()) {
      engine::log("robots: the game asked to quit");
      break;
    }
    if (limits.frames && frames >= *limits.frames) break;
    // A hair under the end counts as there: frame steps are floats.
    if (seconds && runtime_.unscaledTime() - startTime >= *seconds - 1e-6) break;
    runFrame(kFrameStep);
    ++frames;
  }
  runtime_.applicationQuit();
  engine::log("robots: done after " + std::to_string(frames) + " frames");
  return 0;
}

void HeadlessRunner::installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = &onStopSignal;
  sigemptyset(&action.sa_mask);
  // Puts the default action back after the first signal, so a second Ctrl+C ends a process that no
  // longer gets to the loop's check.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool HeadlessRunner::stopRequested() {
  return gStop != 0;
}

}  // namespace app
