// `robots --record` and `robots --replay` as a player and CI run them: a game recorded headless
// or in the (offscreen) window replays headless to the same digests from its stored-settings
// snapshot; an edited recording names the first frame that differs; a truncated one replays up
// to where it ends; a picture of one frame; bad recordings and flag mixes are refused (exit 2).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Runs the built executable through the shell and judges it by its exit code and what it prints to
// stderr, which an Outcome carries back to the test. Each fixture test has a folder of its own for
// settings, logs, recordings and the captured stderr. Recordings come from an earlier run in the
// same test, from those kept in the source tree, or from altered copies of these. The expected
// codes are 0 for success, 1 for a replay that differs and 2 for a refusal. The flag test at the
// end starts no process and calls the parser directly.
struct Outcome {
  int exitCode = -1;
  std::string err;
};

// Gives the file's bytes unchanged, or an empty string when it cannot be opened.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReplayCommand : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) /
          ("replay-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed never reached TearDown, and a settings file left by it would change
    // what the next run starts from.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the executable with `args`; `window` when they open the (offscreen) window, whose GL
  /// driver leaves allocations of its own behind at exit that a leak-checking build would report
  /// as the game's.
  Outcome robots(const std::string& args, bool window = false) {
    const std::string env = window ? "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " : "";
    // The shell splits this line, so args and the paths in it must hold no spaces or shell
    // characters. Each run overwrites the err file, so only the latest run's messages are in it.
    const std::string command = env + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(ROBOTS_BINARY) + " " + args + " >/dev/null 2>" +
                                (dir / "err").string() + " </dev/null";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it has to be unpacked. A process ended
    // by a signal has no exit code and becomes -1, which matches none of the codes the tests
    // expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "err")};
  }
  // These files belong to the source tree, so tests only read them and write their altered copies
  // into dir.
  std::string kept(const std::string& name) const {
    return std::string(ROBOTS_SOURCE_DIR) + "/tests/replays/" + name + ".rec";
  }
  std::string file(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(ReplayCommand, AHeadlessGameReplaysFromItsStoredSettings) {
  // The first run stores the game's first-start settings; the recording starts from them.
  const std::string settings = "--settings " + file("s.db");
  ASSERT_EQ(robots("--headless --frames 400 " + settings).exitCode, 0);
  Outcome rec = robots("--headless --record " + file("a.rec") + " --frames 400 " + settings +
                       " --log " + file("log"));
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  EXPECT_TRUE(has(rec.err, "robots: recorded 400 frames into '" + file("a.rec") + "'")) << rec.err;
  EXPECT_TRUE(has(slurp(file("a.rec")), "\nsetting i firstt 1\n"));
  // No --settings here: the replay has to take the settings from the recording itself.
  Outcome replay = robots("--headless --replay " + file("a.rec") + " --log " + file("log"));
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_TRUE(
      has(replay.err, "robots: replayed '" + file("a.rec") + "': 400 frames, 1 digests matched\n"))
      << replay.err;
}

TEST_F(ReplayCommand, AGameRecordedInTheWindowReplaysHeadless) {
  Outcome rec = robots("--record " + file("w.rec") + " --frames 130 --settings " + file("s.db") +
                           " --log " + file("log"),
                       true);
  ASSERT_EQ(rec.exitCode, 0) << rec.err;
  Outcome replay = robots("--headless --replay " + file("w.rec") + " --log " + file("log"));
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_TRUE(has(replay.err, "': 130 frames, 1 digests matched\n")) << replay.err;
}

TEST_F(ReplayCommand, AnEditedInputIsFoundAtTheFirstDigestAfterIt) {
  // Drop the first attack key press after frame 1500 of the won story level.
  std::string text = slurp(kept("story-level"));
  std::istringstream lines(text);
  std::string line, edited;
  std::uint64_t frame = 0, editedAt = 0, lastDigest = 0, expected = 0;
  while (std::getline(lines, line)) {
    if (line == "f" || line.starts_with("f ")) ++frame;
    if (line.starts_with("d ")) {
      // lastDigest follows the digests until the key is dropped, then expected takes the first one
      // after it. If digests follow frames 1500 and 1560 and the key is dropped when frame is
      // 1520, editedAt is 1521, lastDigest 1500 and expected 1560.
      if (editedAt == 0) lastDigest = frame;
      if (editedAt != 0 && expected == 0) expected = frame;
    }
    if (editedAt == 0 && frame >= 1500 && line == "k 104 1 0") {
      // Input lines stand before the f line of their frame, so the key belongs to the frame not
      // yet counted. The result is at least 1501, which leaves 0 free to mean that nothing has
      // been dropped.
      editedAt = frame + 1;
      continue;
    }
    edited += line + "\n";
  }
  // If the kept recording changes and no longer has such a key press, or no digest after it, the
  // test stops here instead of replaying a file without a usable edit.
  ASSERT_NE(editedAt, 0u);
  ASSERT_NE(expected, 0u);
  std::ofstream(file("edited.rec"), std::ios::binary) << edited;
  Outcome replay = robots("--headless --replay " + file("edited.rec"));
  EXPECT_EQ(replay.exitCode, 1) << replay.err;
  EXPECT_TRUE(has(replay.err, "robots: the replay of '" + file("edited.rec") +
                                  "' differs from the recording at frame " +
                                  std::to_string(expected) + " (it last matched at frame " +
                                  std::to_string(lastDigest) + "): "))
      << replay.err;
}

TEST_F(ReplayCommand, ATruncatedRecordingReplaysUpToItsEnd) {
  const std::string text = slurp(kept("flight"));
  // Cut in the middle of a digest line, as a crash may: that digest is lost with it.
  std::size_t cut = text.find("\nd ", text.size() * 3 / 5);
  ASSERT_NE(cut, std::string::npos);
  // Steps over the newline, the d and the space, and keeps three more characters, so the text ends
  // in a torn digest line with no newline.
  cut += 6;
  std::uint64_t frames = 0;
  std::istringstream lines(text.substr(0, cut));
  for (std::string line; std::getline(lines, line);)
    if (line == "f" || line.starts_with("f ")) ++frames;
  std::ofstream(file("cut.rec"), std::ios::binary) << text.substr(0, cut);
  Outcome replay = robots("--headless --replay " + file("cut.rec") + " --log " + file("log"));
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  // The kept recording has a digest every 60 frames. Cut in the digest after frame 1200, it has
  // 1200 / 60 = 20 digests begun, and the torn one does not count, so 19 match.
  EXPECT_TRUE(has(replay.err, "': " + std::to_string(frames) + " frames, " +
                                  std::to_string(frames / 60 - 1) +
                                  " digests matched; the recording ends there (it was cut "
                                  "short)\n"))
      << replay.err;
}

TEST_F(ReplayCommand, APictureOfOneFrame) {
  Outcome shot = robots("--replay " + kept("flight") + " --screenshot " + file("f.png") +
                            " --frames 1500 --log " + file("log"),
                        true);
  EXPECT_EQ(shot.exitCode, 0) << shot.err;
  // One digest every 60 frames gives 1500 / 60 = 25 up to the pictured frame.
  EXPECT_TRUE(has(shot.err, "': 1500 frames, 25 digests matched\n")) << shot.err;
  EXPECT_GT(fs::file_size(file("f.png")), 1000u);
  Outcome beyond =
      robots("--replay " + kept("flight") + " --screenshot " + file("g.png") + " --frames 999999");
  EXPECT_EQ(beyond.exitCode, 2);
  EXPECT_TRUE(has(beyond.err, "there is no frame 999999")) << beyond.err;
}

TEST_F(ReplayCommand, ABadRecordingIsRefusedBeforeAnythingRuns) {
  // The clock and window lines are absent too, yet the refusal names the format: the version is
  // judged first. The whole of stderr is compared, so any other output would fail the test.
  std::ofstream(file("old.rec")) << "robots-recording 0\nseed 1\nstart\nf 3c888889\n";
  Outcome replay = robots("--headless --replay " + file("old.rec"));
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_EQ(replay.err, "robots: the recording '" + file("old.rec") +
                            "' is from another version of the game (format 0; this game reads "
                            "format 1)\n");
  Outcome missing = robots("--headless --replay " + file("none.rec"));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "robots: cannot read the recording '" + file("none.rec") + "'\n");
  // The folder does not exist, and recording is expected to fail rather than create it.
  Outcome unwritable = robots("--headless --record " + file("no/such/dir/a.rec") + " --frames 1");
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_TRUE(has(unwritable.err, "robots: cannot write the recording")) << unwritable.err;
}

TEST(ReplayFlags, MixesThatCannotWorkAreRefused) {
  struct Case {
    std::vector<const char*> args;
    const char* error;  // "" for accepted
  };
  const Case cases[] = {
      {{"--record", "a.rec", "--headless", "--frames", "10"}, ""},
      {{"--replay", "a.rec", "--until-frame", "30"}, ""},
      {{"--replay", "a.rec", "--screenshot", "s.png", "--frames", "30"}, ""},
      {{"--replay", "in.rec", "--record", "out.rec", "--headless"}, ""},
      {{"--record", "a.rec", "--scenario", "s.scenario"},
       "--record records a game as it is played: not with --scenario, --scenario-prelude, "
       "--demo, --screenshot or --until-frame"},
      {{"--replay", "a.rec", "--demo"},
       "--replay plays a recording: not with --scenario, --scenario-prelude, --demo or "
       "--seconds"},
      {{"--until-frame", "5"},
       "--until-frame opens the window on a replay: it needs --replay, and not --headless or "
       "--screenshot"},
      {{"--replay", "a.rec", "--until-frame", "5", "--headless"},
       "--until-frame opens the window on a replay: it needs --replay, and not --headless or "
       "--screenshot"},
      {{"--replay", "a.rec", "--until-frame", "0"},
       "--until-frame takes a frame number of 1 or more, not '0'"},
      {{"--replay", "a.rec", "--until-frame", "5", "--frames", "6"},
       "give --until-frame or --frames, not both"},
  };
  for (const Case& c : cases) {
    // The cases are const, so the program name that parse expects in front, as in argv, goes into
    // a copy. Each case has at least two arguments, which keeps args[1] and args[2] in range for
    // the failure message.
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "robots");
    CommandLine cl = CommandLine::parse(static_cast<int>(args.size()), args.data(), "content");
    EXPECT_EQ(cl.error, c.error) << args[1] << " " << args[2];
  }
}

}  // namespace
}  // namespace app
