// The `robots` command: its flags, the headless run (limits, clean quit, signals), the load
// progress line, and whole runs of the executable against the fixture content (exit codes of
// scenarios, bad content, stored settings).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/LoadProgress.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- flags

CommandLine parse(std::vector<const char*> args) {
  // Stands in for argv[0], the program's own name, so a case lists just the arguments a user would
  // type.
  args.insert(args.begin(), "robots");
  // The last argument is the content folder used when no --content is given; its made-up path lets
  // a test tell the default from a given value.
  return CommandLine::parse(static_cast<int>(args.size()), args.data(), "/default/content");
}

// Mixes the two ways to give a value, "--flag value" and "--flag=value", in one command line, then
// checks the remaining flags in short ones of their own. The limits case also shows what stays at
// its default: the content folder is the one handed to parse, and settings has no value at all
// rather than an empty one.
TEST(CommandLine, ReadsEveryFlagInBothForms) {
  CommandLine cl = parse({"--headless", "--scenario", "a.scenario", "--settings=/tmp/s.db", "--log",
                          "/tmp/log", "--content=/c"});
  ASSERT_TRUE(cl.ok()) << cl.error;
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.scenario, "a.scenario");
  EXPECT_EQ(cl.settings, "/tmp/s.db");
  EXPECT_EQ(cl.log, "/tmp/log");
  EXPECT_EQ(cl.content, "/c");

  CommandLine limits = parse({"--seconds=2.5"});
  EXPECT_EQ(limits.seconds, 2.5);
  EXPECT_EQ(limits.content, "/default/content");
  EXPECT_FALSE(limits.settings.has_value());
  EXPECT_EQ(parse({"--frames", "120"}).frames, 120u);
  EXPECT_TRUE(parse({"--demo", "--headless"}).demo);
  // A repeated prelude flag adds to the list in the order given instead of replacing the earlier
  // value.
  EXPECT_EQ(parse({"--scenario-prelude", "a", "--scenario-prelude=b"}).preludes,
            (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(parse({"--help"}).help);
}

struct BadArgs {
  std::vector<const char*> args;
  const char* error;
};

class CommandLineErrors : public testing::TestWithParam<BadArgs> {};

// Compares the whole message, so a change to the wording of an error has to be made in the table
// below too.
TEST_P(CommandLineErrors, AreRefusedWithAReason) {
  CommandLine cl = parse(GetParam().args);
  EXPECT_FALSE(cl.ok());
  EXPECT_EQ(cl.error, GetParam().error);
}

// The rows cover unknown arguments, missing, empty or unwanted values, numbers that do not parse
// or are out of range, and flags that exclude each other. "--seconds -1" shows that a word
// starting with a dash is still taken as the flag's value: the complaint is about the number, not
// about an unknown flag. "--log=" has a value, but an empty one, and so gets a different message
// from "--scenario" with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineErrors,
    testing::Values(
        BadArgs{{"--fast"}, "unknown argument '--fast'"},
        BadArgs{{"game.scenario"}, "unknown argument 'game.scenario'"},
        BadArgs{{"--scenario"}, "--scenario needs a value"},
        BadArgs{{"--log="}, "--log needs a non-empty value"},
        BadArgs{{"--headless=yes"}, "--headless takes no value"},
        BadArgs{{"--seconds", "-1"}, "--seconds takes a number of seconds of 0 or more, not '-1'"},
        BadArgs{{"--seconds", "soon"},
                "--seconds takes a number of seconds of 0 or more, not 'soon'"},
        BadArgs{{"--frames", "2.5"}, "--frames takes a whole number of frames, not '2.5'"},
        BadArgs{{"--frames", "5", "--seconds", "1"}, "give --seconds or --frames, not both"},
        BadArgs{{"--scenario", "a", "--frames", "5"},
                "--seconds and --frames do not go with --scenario (the script decides how long "
                "it runs)"},
        BadArgs{{"--demo=yes"}, "--demo takes no value"},
        BadArgs{{"--demo", "--frames", "5"},
                "--demo plays on its own: not with --scenario, --scenario-prelude, --screenshot, "
                "--seconds or --frames"},
        BadArgs{{"--scenario-prelude", "a", "--headless"},
                "--scenario-prelude needs the window: not with --headless or --scenario"}));

// ---------------------------------------------------------------- load progress

/// A catalogue entry with `units` top-level objects.
engine::SceneCatalogue::Factory sceneOf(int units) {
  // Captures the count by value because the factory runs later, when a scene is loaded, long after
  // this function has returned.
  return [units] {
    std::vector<std::function<void(engine::Scene&)>> fns;
    fns.reserve(static_cast<std::size_t>(units));
    // One function per object gives the source that many separate steps, which is what lets a test
    // watch a load advance frame by frame.
    for (int i = 0; i < units; ++i)
      fns.push_back([i](engine::Scene& s) { s.createObject("Unit" + std::to_string(i)); });
    return std::make_unique<engine::FunctionSceneSource>(std::move(fns));
  };
}

// Flushes and rewinds first because the text was written through this same stream: without that,
// reading would start at the end of what was written. Afterwards the position is at the end again.
std::string readAll(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[256];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
  return out;
}

// Runs a real runtime whose two scenes are wrapped by the progress tracker, with a temporary file
// in place of the terminal. Tests start loads on the runtime, step it with frame() and then read
// the file back to see exactly what was printed.
class LoadProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    // The tracker wraps the factory before it enters the catalogue; a scene added without track()
    // would load without the tracker being told through its factory.
    rt.catalogue().add("Small", progress.track("Small", sceneOf(1)));
    rt.catalogue().add("Big", progress.track("Big", sceneOf(4)));
  }
  void TearDown() override {
    // The check matters twice: tmpfile() can return null, and one test closes the file itself and
    // sets the pointer to null.
    if (terminal) std::fclose(terminal);
  }
  // Shows the progress after the runtime has stepped, so the printed figure is that of the frame
  // just run.
  void frame() {
    rt.runFrame(1.0f / 60);
    progress.show(terminal);
  }
  engine::Runtime rt;
  LoadProgress progress;
  std::FILE* terminal = std::tmpfile();
};

// Four units share the first 90% of the load, 22.5% each, and the rest comes with activation. The
// frames therefore print 22, 45, 67 and 90; the fifth frame stays at 90 and prints nothing new
// because activation is held back. Once it is allowed, the line goes to 100% and ends with a
// newline. Each update starts with a carriage return, so on a terminal it overwrites the one
// before.
TEST_F(LoadProgressTest, ShowsABackgroundLoadUntilItIsActive) {
  ASSERT_NE(terminal, nullptr);
  auto load = rt.loadSceneAsync("Big");
  load->setAllowActivation(false);
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_TRUE(progress.current().has_value());
  EXPECT_FLOAT_EQ(progress.current()->progress, load->progress());
  load->setAllowActivation(true);
  frame();
  EXPECT_EQ(rt.activeScene().name(), "Big");
  EXPECT_FALSE(progress.current().has_value());
  frame();
  EXPECT_EQ(readAll(terminal),
            "\rLoading Big\u2026 22%\rLoading Big\u2026 45%\rLoading Big\u2026 67%"
            "\rLoading Big\u2026 90%\rLoading Big\u2026 100%\n");
}

// The first half loads without the async call, so there is no progress to report even though a
// terminal is present. The second half does load in the background but passes a null terminal to
// show(), which has to accept it.
TEST_F(LoadProgressTest, SynchronousLoadsAndNoTerminalShowNothing) {
  rt.loadScene("Big");
  frame();
  EXPECT_EQ(rt.activeScene().name(), "Big");
  EXPECT_EQ(readAll(terminal), "");

  std::fclose(terminal);
  // Cleared so that TearDown does not close the file a second time.
  terminal = nullptr;
  rt.loadSceneAsync("Small");
  frame();
  EXPECT_EQ(rt.activeScene().name(), "Small");
}

TEST_F(LoadProgressTest, FollowsTheNewestLoad) {
  // Holding activation back keeps this load pending, so that two loads are under way when the
  // second one starts.
  rt.loadSceneAsync("Big")->setAllowActivation(false);
  frame();
  auto second = rt.loadSceneAsync("Big");
  second->setAllowActivation(false);
  frame();
  frame();
  // Only the newest load is followed; it started over.
  EXPECT_FLOAT_EQ(progress.current()->progress, 0.45f);
  // Takes the text from the last carriage return on, which is what a terminal would be showing
  // now. Two frames into the second load, two of its four units are done: 2 × 22.5% = 45%.
  std::string shown = readAll(terminal);
  EXPECT_EQ(shown.substr(shown.rfind('\r')), "\rLoading Big\u2026 45%");
}

// ---------------------------------------------------------------- headless runs

/// Counts the application notifications it gets.
class QuitCounter : public engine::Behaviour {
 public:
  int quits = 0;
  bool askToQuit = false;

 protected:
  void onFrame() override {
    if (askToQuit) runtime().requestQuit();
  }
  void onApplicationQuit() override { ++quits; }
};

// Runs the same runtime four times, and its frame count carries on from run to run. Five frames
// come first; half a second adds 30 at 60 frames a second, making 35; a run without limits adds
// the default 600, making 635. The last run is asked to quit and has to end within a few frames
// instead of using up its 600.
TEST(HeadlessRunner, RunsBuildIndexZeroForItsLimitThenQuitsCleanly) {
  engine::Runtime rt;
  engine::SceneCatalogue catalogue;
  QuitCounter* counter = nullptr;
  catalogue.add("First", [&counter] {
    return std::make_unique<engine::FunctionSceneSource>(
        std::vector<std::function<void(engine::Scene&)>>{[&counter](engine::Scene& s) {
          counter = &s.createObject("Counter").addComponent<QuitCounter>();
        }});
  });
  HeadlessRunner runner(rt, nullptr);
  runner.useCatalogue(catalogue);
  EXPECT_EQ(runner.runGame({.seconds = std::nullopt, .frames = 5}), 0);
  EXPECT_EQ(rt.frameCount(), 5u);
  EXPECT_EQ(rt.activeScene().name(), "First");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->quits, 1);

  EXPECT_EQ(runner.runGame({.seconds = 0.5, .frames = std::nullopt}), 0);
  EXPECT_EQ(rt.frameCount(), 35u);

  // Cleared so that the pointer used below can only come from the scene built for the next run.
  counter = nullptr;
  EXPECT_EQ(runner.runGame({}), 0);
  EXPECT_EQ(rt.frameCount(), 35u + 600u);

  counter->askToQuit = true;
  EXPECT_EQ(runner.runGame({}), 0);
  EXPECT_LT(rt.frameCount(), 35u + 600u + 10u);
}

// With no scene to start, the runner returns 2 without running a single frame. The log is silenced
// for that call because its complaint is expected.
TEST(HeadlessRunner, RefusesAnEmptyCatalogue) {
  engine::Runtime rt;
  HeadlessRunner runner(rt, nullptr);
  engine::Log::get().setQuiet(true);
  EXPECT_EQ(runner.runGame({}), 2);
  engine::Log::get().setQuiet(false);
  EXPECT_EQ(rt.frameCount(), 0u);
  std::FILE* file = std::tmpfile();
  // A temporary file is not a terminal, so no stream is offered for the progress line.
  EXPECT_EQ(HeadlessRunner::terminalFor(file), nullptr);
  std::fclose(file);
}

// ---------------------------------------------------------------- the executable

struct ProcessRun {
  // Stays at -1 when the process did not exit by itself, for instance when a signal killed it, so
  // it cannot be mistaken for a real exit code.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// text check rather than an error here.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RobotsExecutable : public testing::Test {
 protected:
  void SetUp() override {
    // Naming the folder after the running test keeps tests that run in parallel out of each
    // other's files.
    dir = fs::path(testing::TempDir()) /
          ("robots-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run that was cut short may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs a shell command line in which ROBOTS stands for the executable.
  ProcessRun shell(std::string command) {
    // Searches from the start again after every replacement, so the path in ROBOTS_BINARY must not
    // itself contain the word in capitals.
    for (std::size_t at; (at = command.find("ROBOTS")) != std::string::npos;)
      command.replace(at, 6, ROBOTS_BINARY);
    // A run without --settings keeps its store under the test's folder, never the player's.
    std::string full = "(export XDG_DATA_HOME=" + (dir / "data").string() + "; " + command + ") >" +
                       (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    int status = std::system(full.c_str());
    ProcessRun r;
    // system() returns a wait status, not the exit code, so the code has to be unpacked from it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    return r;
  }
  ProcessRun robots(const std::string& args) { return shell("ROBOTS " + args); }
  /// Runs a scenario of `text` against the fixture content.
  ProcessRun scenario(const std::string& text, const std::string& more = "") {
    // The temporary stream is closed at the end of this statement, so the script is fully on disk
    // before the executable reads it.
    std::ofstream(dir / "t.scenario") << text;
    return robots("--headless --scenario " + (dir / "t.scenario").string() + " --content " +
                  kFixture + " " + more);
  }

  const std::string kFixture = std::string(ROBOTS_SOURCE_DIR) + "/tests/fixtures/scenarios/content";
  fs::path dir;
};

TEST_F(RobotsExecutable, HelpAndBadArguments) {
  ProcessRun help = robots("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: robots"), std::string::npos);
  // A valid flag before the unknown one does not start a run: the command line is refused as a
  // whole with exit code 2.
  ProcessRun bad = robots("--frames 5 --warp");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "robots: unknown argument '--warp' (see --help)\n");
}

// Changes this process's own environment, which the child shell inherits. The three runs cover the
// three ways a run gets its length: a frame count, a time (0.5 s is 30 frames) and the default of
// 600 frames. They also show where messages go: with --log they are in the file and the error
// stream stays empty.
TEST_F(RobotsExecutable, PlainRunsEndOnTheirOwnAndSayTheyAreHeadless) {
  std::string settings = (dir / "settings.db").string();
  // Without a display a plain run says so once and runs headless.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  ProcessRun r = robots("--frames 5 --content " + kFixture + " --settings " + settings);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("robots: no display; running headless"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("robots: done after 5 frames"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(settings));
  EXPECT_EQ(r.out, "");  // not a terminal: no progress line

  ProcessRun timed = robots("--headless --seconds 0.5 --content " + kFixture + " --settings " +
                            settings + " --log " + (dir / "log").string());
  EXPECT_EQ(timed.exitCode, 0);
  EXPECT_EQ(timed.err, "");
  std::string log = slurp(dir / "log");
  EXPECT_NE(log.find("robots: running headless"), std::string::npos) << log;
  EXPECT_NE(log.find("robots: done after 30 frames"), std::string::npos) << log;

  ProcessRun unlimited = robots("--headless --content " + kFixture + " --settings " + settings);
  EXPECT_NE(unlimited.err.find("robots: done after 600 frames"), std::string::npos)
      << unlimited.err;
}

// Tries two kinds of unusable content: a scene that names a component type nobody registered, and
// a folder that does not exist, reported through its absent scenes.json. Both end with exit code 2
// before the game starts.
TEST_F(RobotsExecutable, BadContentIsListedAndRefused) {
  fs::create_directories(dir / "content" / "scenes");
  std::ofstream(dir / "content" / "scenes.json") << R"({"scenes": ["First"]})";
  std::ofstream(dir / "content" / "scenes" / "First.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  ProcessRun r = robots("--headless --content " + (dir / "content").string() + " --log " +
                        (dir / "log").string() + " --settings " + (dir / "s.db").string());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("First.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("has problems (listed above); not starting"), std::string::npos) << r.err;

  ProcessRun missing = robots("--headless --content " + (dir / "none").string());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("scenes.json: missing"), std::string::npos) << missing.err;
}

// Pins down the exit codes that callers of a scenario rely on: 0 when every expectation holds, 1
// when one fails, 2 when the script cannot be parsed or read. A failed expectation is reported
// with its line, a syntax error with line and column.
TEST_F(RobotsExecutable, ScenarioExitCodesAndMessages) {
  ProcessRun pass = scenario("start\nexpect /Canvas/Title.text == \"Robots\"\n");
  EXPECT_EQ(pass.exitCode, 0) << pass.err;

  ProcessRun fail = scenario("start\nexpect /Canvas/Title.text == \"Robot\"\nexpect scene Menu\n");
  EXPECT_EQ(fail.exitCode, 1);
  std::string file = (dir / "t.scenario").string();
  EXPECT_NE(fail.err.find(file + ":2: expected /Canvas/Title.text == \"Robot\" \u2014 found "
                                 "\"Robots\"\n"),
            std::string::npos)
      << fail.err;

  ProcessRun bad = scenario("start\nfly\n");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, file + ":2:1: unknown command 'fly'\n");

  ProcessRun missing = robots("--scenario " + (dir / "none.scenario").string());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("none.scenario: cannot read the scenario file"), std::string::npos);
}

// The first run stores a value in the given file and the second, a separate process, finds it
// there. The third names no file and has to start without the value.
TEST_F(RobotsExecutable, ScenariosStartEmptyUnlessGivenASettingsFile) {
  std::string settings = "--settings " + (dir / "s.db").string();
  EXPECT_EQ(scenario("setting kov_Cashmoor 650\nframes 1\n", settings).exitCode, 0);
  ProcessRun kept = scenario("expect setting kov_Cashmoor 650\n", settings);
  EXPECT_EQ(kept.exitCode, 0) << kept.err;
  ProcessRun fresh = scenario("expect setting kov_Cashmoor absent\n");
  EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
}

// The time limit is so long that only the signal can end the run. The loop waits for the log to
// say the run has begun, so the signal does not arrive during start-up. The shell ends with the
// status that wait reports, which would be 143 (128 + 15) if SIGTERM had simply killed the
// process; 0 shows that it shut down by itself.
TEST_F(RobotsExecutable, ASignalQuitsCleanly) {
  std::string log = (dir / "log").string();
  ProcessRun r = shell("ROBOTS --headless --seconds 100000000 --content " + kFixture +
                       " --settings " + (dir / "s.db").string() + " --log " + log +
                       " & pid=$!; until grep -q 'running headless' " + log +
                       " 2>/dev/null; do sleep 0.05; done; kill -TERM $pid; wait $pid");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string text = slurp(log);
  EXPECT_NE(text.find("robots: stopping on a signal"), std::string::npos) << text;
  EXPECT_NE(text.find("robots: done after"), std::string::npos) << text;
}

TEST_F(RobotsExecutable, ScriptsThatCannotRunExitTwoWithoutACrash) {
  ProcessRun folder = robots("--headless --scenario " + dir.string() + " --content " + kFixture);
  EXPECT_EQ(folder.exitCode, 2);
  EXPECT_NE(folder.err.find("cannot read the scenario file (it is a folder)"), std::string::npos)
      << folder.err;
  std::string deep = "start\nset X.v ";
  for (int i = 0; i < 4000; ++i) deep += '[';
  ProcessRun nested = scenario(deep + "\n");
  EXPECT_EQ(nested.exitCode, 2);
  EXPECT_NE(nested.err.find("t.scenario:2:"), std::string::npos) << nested.err;
}

TEST_F(RobotsExecutable, APreludeLeavesThePlayersSettingsAlone) {
  // The player's default settings file lives under XDG_DATA_HOME.
  std::ofstream(dir / "p.scenario") << "start\nsetting kov_Cashmoor 999\nframes 1\n";
  // A window run; under the sanitizers the graphics driver's state left at exit is not this
  // test's subject (scripts/sanitizer-screenshots checks window runs for leaks).
  ProcessRun r =
      shell("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" +
            dir.string() + " ROBOTS --scenario-prelude " + (dir / "p.scenario").string() +
            " --screenshot " + (dir / "shot.png").string() + " --content " + kFixture);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // This is where the default store would be: the XDG_DATA_HOME set in the command replaces the
  // one shell() exports, so the path lies directly under the test's folder.
  EXPECT_FALSE(fs::exists(dir / "robots" / "settings.db")) << r.err;
}

// Checks content without playing it, and expects the report to go on after the first bad file: one
// problem each in a scene, the ads settings and the store settings make three. The report is the
// command's output, so it goes to the standard stream and the error stream stays empty.
TEST_F(RobotsExecutable, CheckContentListsEveryProblemWithItsFile) {
  ProcessRun good = robots("--check-content " + kFixture);
  EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
  EXPECT_NE(good.out.find("no problems"), std::string::npos) << good.out;

  const fs::path bad = dir / "content";
  fs::create_directories(bad / "scenes");
  fs::create_directories(bad / "platform");
  std::ofstream(bad / "scenes.json") << R"({"scenes": ["First"]})";
  std::ofstream(bad / "scenes" / "First.json")
      << R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})";
  std::ofstream(bad / "platform" / "ads.json") << R"({"interstitialFill": "yes"})";
  // 1e400 is valid JSON but too large for a double; it starts at column 15, right after the
  // opening bracket.
  std::ofstream(bad / "platform" / "store.json") << "{\"products\": [1e400]}";
  ProcessRun r = robots("--check-content=" + bad.string());
  EXPECT_EQ(r.exitCode, 2);
  for (const std::string& expected :
       {bad.string() + "/scenes/First.json: line 1: /A/B",
        (bad / "platform" / "ads.json").string() + ": interstitialFill: expected true or false",
        (bad / "platform" / "store.json").string() + ": line 1, column 15: number out of range",
        std::string("3 problems")})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  EXPECT_EQ(r.err, "");

  // Started on it, the game refuses the scene content; on good scenes with a broken platform
  // file it starts on defaults and says so once.
  fs::copy(kFixture, dir / "good", fs::copy_options::recursive);
  fs::copy(bad / "platform", dir / "good" / "platform", fs::copy_options::recursive);
  ProcessRun started = robots("--headless --frames 2 --content " + (dir / "good").string() +
                              " --log " + (dir / "log").string());
  EXPECT_EQ(started.exitCode, 0) << started.err;
  EXPECT_NE(started.err.find("robots: 2 problems in the platform settings files (first: "),
            std::string::npos)
      << started.err;
  // One newline means one line: the two problems are summed up in a single message, while the
  // run's other messages go to the log file.
  EXPECT_EQ(std::count(started.err.begin(), started.err.end(), '\n'), 1) << started.err;
}

}  // namespace
}  // namespace app
