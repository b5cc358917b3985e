// The recording file: what the writer writes reads back as it was (events, steps, digests, the
// start state with awkward keys and texts), a torn last line is ignored, and every kind of bad
// file is refused with the file and the reason.
#include "app/replay/Recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

// Checks the recording format from both ends. One test sends a start state, events, steps and a
// digest through RecordingWriter and compares what Recording::read gives back; the others put
// hand-written text at the path and look at the frames or the refusal that come out. Each test
// works on one file in the temporary folder, named after the running test, so they do not meet on
// the same file. A read reports failure through its error string, and an empty one means the
// recording was accepted.
class RecordingFile : public testing::Test {
 protected:
  void SetUp() override {
    path = (fs::path(testing::TempDir()) /
            ("recording-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".rec"))
               .string();
  }
  // A file that is already gone is no error for fs::remove, which matters because one test deletes
  // the file itself.
  void TearDown() override { fs::remove(path); }

  // The temporary stream closes at the end of the statement, so the text is written out before a
  // read opens the file. Opening also truncates, so each case replaces the one before.
  void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  Recording read(std::string& error) { return Recording::read(path, error); }

  std::string path;
};

TEST_F(RecordingFile, ReadsBackWhatWasWritten) {
  RecordingStart start;
  // Above 2147483647, so a seed squeezed through a signed 32-bit number would not come back.
  start.seed = 4000000000u;
  start.clock = -86401;
  start.windowWidth = 800;
  start.windowHeight = 600;
  start.settings = {{"", std::string("")},
                    {"cash", 500},
                    {"name 100%", std::string("Robo One\n\xc3\xa9")},
                    {"volume", -0.0f}};
  RecordingWriter w;
  std::string error;
  ASSERT_TRUE(w.open(path, start, error)) << error;
  // No step is written between these, so all seven belong to frames[0]; the key press repeated
  // after two steps lands in frames[2], which leaves frames[1] empty.
  const std::vector<RecordedEvent> events = {
      {RecordedEvent::Kind::Key, 119, 1, 0, 0, {}},
      {RecordedEvent::Kind::Motion, -5, 700, 0, 0, {}},
      {RecordedEvent::Kind::Button, 1, 1, 10, 20, {}},
      {RecordedEvent::Kind::Resize, 1920, 1080, 0, 0, {}},
      {RecordedEvent::Kind::FocusLost, 0, 0, 0, 0, {}},
      {RecordedEvent::Kind::Minimised, 1, 0, 0, 0, {}},
      {RecordedEvent::Kind::Minimised, 0, 0, 0, 0, {}},
  };
  for (const RecordedEvent& e : events) w.event(e);
  w.frame(1.0f / 60);
  w.frame(1.0f / 60);
  w.event(events[0]);
  w.frame(0.25f);
  StateDigest d;
  // Three steps are written by now: a digest names the frame it follows, counted from 1.
  d.frame = 3;
  d.objects = 7;
  d.transforms = 0xffffffffffffffffull;
  d.fields = 1;
  d.settings = 2;
  d.clocks = 3;
  d.roots = {0xdeadbeef, 0};
  w.digest(d);
  ASSERT_TRUE(w.finish());

  Recording r = read(error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(r.start.seed, start.seed);
  EXPECT_EQ(r.start.clock, start.clock);
  EXPECT_EQ(r.start.windowWidth, 800);
  EXPECT_EQ(r.start.windowHeight, 600);
  ASSERT_EQ(r.start.settings.size(), start.settings.size());
  for (std::size_t i = 0; i < start.settings.size(); ++i) {
    EXPECT_EQ(r.start.settings[i].first, start.settings[i].first);
    EXPECT_TRUE(engine::sameSetting(r.start.settings[i].second, start.settings[i].second)) << i;
  }
  ASSERT_EQ(r.frames.size(), 3u);
  EXPECT_EQ(r.frames[0].events, events);
  EXPECT_TRUE(r.frames[1].events.empty());
  EXPECT_EQ(r.frames[2].events.size(), 1u);
  EXPECT_EQ(r.frames[0].step, 1.0f / 60);
  EXPECT_EQ(r.frames[1].step, 1.0f / 60);
  EXPECT_EQ(r.frames[2].step, 0.25f);
  ASSERT_EQ(r.digests.size(), 1u);
  EXPECT_EQ(r.digests[0], d);
  EXPECT_TRUE(r.complete);
}

TEST_F(RecordingFile, ATornLastLineIsIgnoredAndAnUnendedFileIsIncomplete) {
  // The last line has no newline, so it is dropped, not refused for its missing numbers. The bare
  // f is accepted because an earlier f line gave a step. Without an end line the recording still
  // loads, but complete stays false.
  write("robots-recording 1\nseed 1\nclock 0\nwindow 1280 720\nstart\nf 3c888889\nf\nk 11");
  std::string error;
  Recording r = read(error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(r.frames.size(), 2u);
  EXPECT_FALSE(r.complete);
}

TEST_F(RecordingFile, BadFilesAreRefusedWithTheFileAndTheReason) {
  const std::string head = "robots-recording 1\nseed 1\nclock 0\nwindow 1280 720\n";
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"", "is empty or has no whole line"},
      {"hello\n", "is not a recording (it does not start with a 'robots-recording' line)"},
      {"robots-recording 2\nseed 1\nstart\n",
       "is from another version of the game (format 2; this game reads format 1)"},
      {head, "has no start state (it ends before its 'start' line)"},
      {head + "start\nf\n", "is corrupt: line 6 is a frame line without its step"},
      {head + "start\nf 3c88\n", "is corrupt: line 6 is a bad frame step"},
      {head + "start\nf 3c888889\nz 1\n", "is corrupt: line 7 is an unknown line"},
      {head + "start\nk 1 2\nf 3c888889\n", "is corrupt: line 6 is an unknown line"},
      {head + "start\np 2\n", "is corrupt: line 6 is a bad minimise line"},
      {head + "start\nk 97 2 0\n", "is corrupt: line 6 is a bad key line"},
      {head + "start\nb 300 1 0 0\n", "is corrupt: line 6 is a bad mouse button line"},
      {head + "digest-every 0\nstart\n", "is corrupt: line 5 is a bad digest-every line"},
      {head + "start\nf 3c888889\nd 2 0 0 0 0 0 0\n",
       "is corrupt: line 7 is a digest that is not after its frame"},
      {head + "start\nf 3c888889\nd 1 0 0 0 0 0 2 a\n", "is corrupt: line 7 is a bad digest line"},
      {head + "start\nf 3c888889\nend 2\n",
       "is corrupt: line 7 is an end line that does not match the frames"},
      {head + "start\nend 0\nf 3c888889\n", "is corrupt: line 7 is a line after the end line"},
      {head + "setting x k 1\nstart\n", "is corrupt: line 5 is a setting of an unknown kind"},
      {head + "setting s k %4\nstart\n", "is corrupt: line 5 is a bad string setting"},
      {head + "window 0 720\nstart\n", "is corrupt: line 5 is a bad window line"},
  };
  for (const Case& c : cases) {
    write(c.text);
    std::string error;
    read(error);
    EXPECT_EQ(error, "robots: the recording '" + path + "' " + c.reason) << "for:\n" << c.text;
  }
  fs::remove(path);
  std::string error;
  read(error);
  EXPECT_EQ(error, "robots: cannot read the recording '" + path + "'");
}

}  // namespace
}  // namespace app
