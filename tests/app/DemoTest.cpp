// The built-in demo, run as the executable runs it: with `--demo`, and for a plain run where
// there is no display. It plays the game's own content from boot to the level's result and says
// so in order; a gameplay scene without its pieces gets a line per missing step and still ends
// cleanly; content in which the game cannot even reach its menu ends it with exit code 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DemoRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

/// Runs the executable with its output in a folder named after `name` (cases run in parallel).
DemoRun runRobots(const std::string& name, const std::string& env, const std::string& args) {
  const fs::path dir = fs::path(testing::TempDir()) / ("robots-demo-" + name);
  fs::create_directories(dir);
  const std::string command = env + " " ROBOTS_BINARY " " + args + " --log " +
                              (dir / "log").string() + " >" + (dir / "out").string() + " 2>" +
                              (dir / "err").string() + " </dev/null";
  const int status = std::system(command.c_str());
  DemoRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir / "out");
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

/// Where `want` fails to appear, in order, among `lines`; empty when all do.
std::string missingInOrder(const std::vector<std::string>& lines,
                           const std::vector<std::string>& want) {
  std::size_t at = 0;
  for (const std::string& w : want) {
    while (at < lines.size() && lines[at].find(w) != 0) ++at;
    if (at == lines.size()) return w;
    ++at;
  }
  return {};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

/// The game's content with an empty gameplay scene, in a folder of its own.
std::string bareGameplayContent() {
  const fs::path dir = fs::path(testing::TempDir()) / "robots-demo-bare";
  fs::remove_all(dir);
  fs::copy(ROBOTS_SOURCE_DIR "/content", dir, fs::copy_options::recursive);
  std::ofstream(dir / "scenes" / "GamePlayRobots.json") << R"({"objects": []})";
  return dir.string();
}

struct DemoCase {
  const char* name;
  std::string env;
  std::string args;
  int exitCode;
  std::vector<std::string> lines;
  /// Makes the content folder the run uses; empty: the arguments name it.
  std::string (*content)() = nullptr;
};

class Demo : public testing::TestWithParam<DemoCase> {};

TEST_P(Demo, SaysWhatHappensInOrderAndEnds) {
  const DemoCase& c = GetParam();
  DemoRun r = runRobots(c.name, c.env, c.content ? c.args + " --content " + c.content() : c.args);
  EXPECT_EQ(r.exitCode, c.exitCode) << joined(r.lines);
  EXPECT_EQ(missingInOrder(r.lines, c.lines), "") << joined(r.lines);
  for (const std::string& l : r.lines)
    EXPECT_EQ(l.rfind("demo: ", 0), 0u) << "not a demo line: " << l;
}

const std::string kContent = "--content " ROBOTS_SOURCE_DIR "/content";
// The game's whole story from the menu to the result.
const std::vector<std::string> kStory = {
    "demo: boot",
    "demo: main menu",
    "demo: play pressed",
    "demo: robot chosen",
    "demo: story mode chosen",
    "demo: level 1 chosen",
    "demo: level 1 started",
    "demo: story mode, level 1",
    "demo: the robot walks",
    "demo: the robot turns into a car",
    "demo: the car drives off",
    "demo: the car turns back into the robot",
    "demo: the robot opens fire",
    "demo: enemy defeated, cash 40",
    "demo: 2 enemies to go",
    "demo: level complete, cash 120",
    "demo: done after",
};

INSTANTIATE_TEST_SUITE_P(
    Runs, Demo,
    testing::Values(DemoCase{"Flag", "", "--demo " + kContent, 0, kStory},
                    DemoCase{"NoDisplay",
                             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                             kContent,
                             0,
                             {"demo: boot", "demo: main menu", "demo: done after"}},
                    DemoCase{
                        "BareGameplay",
                        "",
                        "--demo",
                        0,
                        {"demo: story mode, level 1",
                         // One line of the demo, split to fit.
                         // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                         "demo: the transformation is not available (no transformation "
                         "controller in this scene)",
                         "demo: the fight is not available (no enemy in this level)",
                         "demo: no result (no game manager in this scene)", "demo: done after"},
                        &bareGameplayContent},
                    DemoCase{"NoMenu",
                             "",
                             "--demo --content " ROBOTS_SOURCE_DIR "/tests/app/window/fixture",
                             1,
                             {"demo: boot", "demo: the main menu did not open"}}),
    [](const testing::TestParamInfo<DemoCase>& info) { return std::string(info.param.name); });

}  // namespace
