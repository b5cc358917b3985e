// The `robots` executable: reads the flags, registers the classes, opens the content, sets up
// the runtime's settings and log, and runs the game headless, or a scenario script against it.
// With a display (and neither --headless, --demo nor a scenario) the game runs in a window;
// without one a plain run plays the built-in demo headless (a run with --seconds or --frames
// runs the game headless instead), saying so in one log line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/HeadlessRunner.h"
#include "app/Registration.h"
#include "app/replay/Recording.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayCommand.h"
#include "app/scenario/ScenarioDriver.h"
#include "app/scenario/ScenarioScript.h"
#include "app/window/Display.h"
#include "app/window/WindowApp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"

#ifndef ROBOTS_CONTENT_DIR
#define ROBOTS_CONTENT_DIR "content"
#endif

namespace {

std::unique_ptr<engine::Settings> makeSettings(const app::CommandLine& cl) {
  if (cl.settings) return std::make_unique<engine::Settings>(*cl.settings);
  // Each scenario, prelude and demo starts from an empty store, as a fresh install does, and
  // leaves the player's own store alone.
  if (!cl.scenario.empty() || !cl.preludes.empty() || cl.demo)
    return std::make_unique<engine::Settings>();
  std::string path = engine::Settings::defaultPath();
  if (path.empty()) {
    engine::log("robots: no data directory (HOME is not set); stored settings stay in memory");
    return std::make_unique<engine::Settings>();
  }
  return std::make_unique<engine::Settings>(path);
}

/// `--check-content`: opens the content folder as a start-up would, platform files included, and
/// lists every problem on stdout; 0 when there is none, else 2.
int checkContent(const app::CommandLine& cl) {
  app::registerAllTypes();
  engine::Runtime runtime;
  engine::TypeRegistry::get().install(runtime);
  engine::PhysicsWorld physics(runtime);
  runtime.setSettings(std::make_unique<engine::Settings>());
  // The listing below is the output; without --log the same lines need not go to stderr too.
  if (cl.log.empty()) engine::Log::get().setQuiet(true);
  engine::ContentLibrary content(runtime.assets());
  content.open(cl.content);
  std::vector<std::string> problems = content.errors();
  for (std::string& p : platform::loadPlatformContent(cl.content)) problems.push_back(std::move(p));
  engine::Log::get().setQuiet(false);
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  std::printf("robots: checked the content in '%s' (%zu scenes, %zu prefabs without problems): ",
              cl.content.c_str(), content.catalogue().size(), content.prefabNames().size());
  if (problems.empty()) {
    std::printf("no problems\n");
    return 0;
  }
  std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
  return 2;
}

/// Keeps the simulated outside services attached to the runtime while it runs.
class AttachedServices {
 public:
  explicit AttachedServices(engine::Runtime& runtime) { platform::attachPlatformServices(runtime); }
  ~AttachedServices() { platform::detachPlatformServices(); }
  AttachedServices(const AttachedServices&) = delete;
  AttachedServices& operator=(const AttachedServices&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine cl = app::CommandLine::parse(argc, argv, ROBOTS_CONTENT_DIR);
  if (!cl.ok()) {
    std::fprintf(stderr, "robots: %s (see --help)\n", cl.error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(app::CommandLine::usage().c_str(), stdout);
    return 0;
  }
  if (!cl.log.empty() && !engine::Log::get().openFile(cl.log)) {
    std::fprintf(stderr, "robots: cannot open the log file '%s'\n", cl.log.c_str());
    return 2;
  }
  if (cl.checkContent) return checkContent(cl);
  std::vector<app::ScenarioScript> scripts;
  for (const std::string& file :
       cl.scenario.empty() ? cl.preludes : std::vector<std::string>{cl.scenario}) {
    scripts.push_back(app::ScenarioScript::load(file));
    if (!scripts.back().ok()) {
      std::fprintf(stderr, "%s\n", scripts.back().error().c_str());
      return 2;
    }
  }

  // A recording that cannot be replayed is refused before anything starts.
  app::Recording recording;
  if (!cl.replay.empty() && !app::loadRecording(cl.replay, recording)) return 2;
  const bool replaying = !cl.record.empty() || !cl.replay.empty();

  // Where there is no screen, a plain run shows what the game does in the demo's lines.
  bool offscreen = false;
  if (cl.scenario.empty() && !cl.headless && !cl.demo && !replaying && !app::displayAvailable()) {
    if (!cl.screenshot.empty() || !cl.preludes.empty()) {
      offscreen = true;  // a screenshot needs no screen
    } else if (cl.seconds || cl.frames) {
      engine::log("robots: no display; running headless");
      cl.headless = true;
    } else {
      engine::log("robots: no display; playing the built-in demo");
      cl.demo = true;
    }
  }

  app::registerAllTypes();
  engine::Runtime runtime;
  engine::TypeRegistry::get().install(runtime);
  engine::PhysicsWorld physics(runtime);
  // A replay starts from the recording's stored settings, in memory.
  runtime.setSettings(cl.replay.empty() ? makeSettings(cl)
                                        : app::Replayer::startSettings(recording.start));

  engine::ContentLibrary content(runtime.assets());
  if (!content.open(cl.content)) {
    // The library logs each problem; with the log in a file the terminal still needs them.
    if (!cl.log.empty())
      for (const std::string& e : content.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "robots: the content in '%s' has problems (listed above); not starting\n",
                 cl.content.c_str());
    return 2;
  }
  // A refused platform file leaves the game on defaults (the log has the details); the player
  // should hear of it in one line.
  if (const std::vector<std::string> problems = platform::loadPlatformContent(cl.content);
      !problems.empty())
    std::fprintf(stderr,
                 "robots: %zu problem%s in the platform settings files (first: %s); those "
                 "services use their defaults\n",
                 problems.size(), problems.size() == 1 ? "" : "s", problems.front().c_str());
  AttachedServices services(runtime);

  // The demo's lines own the terminal: no load progress line between them.
  app::HeadlessRunner runner(runtime, cl.demo ? nullptr : app::HeadlessRunner::terminalFor(stdout));
  runner.useCatalogue(content.catalogue());
  app::HeadlessRunner::installSignalHandlers();

  if (!cl.record.empty() && cl.replay.empty())
    return app::recordGame(runtime, cl, !cl.headless && app::displayAvailable());
  if (!cl.replay.empty()) return app::replayGame(runtime, cl, recording, app::displayAvailable());

  if (cl.demo) {
    app::Demo demo(runtime, stdout);
    demo.setFrameRunner([&runner](float step) { runner.runFrame(step); });
    demo.setStopCheck(&app::HeadlessRunner::stopRequested);
    return demo.run();
  }

  if (cl.scenario.empty() && !cl.headless) {
    if (offscreen) app::chooseVideoDriver(true);
    app::WindowOptions o;
    o.offscreen = offscreen;
    o.screenshotPath = cl.screenshot;
    if (!cl.screenshot.empty())
      o.screenshotFrames = static_cast<int>(cl.frames.value_or(1));
    else if (cl.frames)
      o.frameLimit = *cl.frames;
    else if (cl.seconds)
      o.frameLimit = static_cast<std::uint64_t>(*cl.seconds * o.maxFps);
    o.stopRequested = &app::HeadlessRunner::stopRequested;
    if (scripts.empty()) runtime.loadScene(0);
    app::ScenarioDriver driver(runtime);
    driver.setFrameRunner([&runner](float step) { runner.runFrame(step); });
    driver.setStopCheck(&app::HeadlessRunner::stopRequested);
    for (const app::ScenarioScript& prelude : scripts) {
      app::ScenarioOutcome outcome = driver.run(prelude);
      if (outcome.exitCode != 0) {
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
        runtime.applicationQuit();
        return outcome.exitCode;
      }
    }
    return app::runWindow(runtime, o);
  }
  engine::log("robots: running headless");

  if (cl.scenario.empty()) {
    app::HeadlessRunner::Limits limits;
    limits.seconds = cl.seconds;
    limits.frames = cl.frames;
    return runner.runGame(limits);
  }
  app::ScenarioDriver driver(runtime);
  driver.setFrameRunner([&runner](float step) { runner.runFrame(step); });
  driver.setStopCheck(&app::HeadlessRunner::stopRequested);
  app::ScenarioOutcome outcome = driver.run(scripts.front());
  // A signal ends the game as a quit does, whatever the script had still to do.
  if (app::HeadlessRunner::stopRequested()) runtime.applicationQuit();
  if (outcome.exitCode != 0) std::fprintf(stderr, "%s\n", outcome.message.c_str());
  return outcome.exitCode;
}
