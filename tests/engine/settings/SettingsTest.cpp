/*
 * Checks that settings keep their kind and value in memory and across a reopen of their SQLite
 * file, and that damage, locks and a killed process cost no more than they must. A typical file
 * test writes through one Settings, closes it at the end of a block, then opens another on the
 * same path, so what it reads can only come from the file. Counters of changed frames and
 * transactions show what a frame cost. The fixture gives each test its own directory and captures
 * the log, so a test can also require that a good file logs nothing.
 */
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/settings/SqliteSettingsFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The defaults differ from every value the tests store, so a getter that fell back to its default
// cannot pass for one that found the entry. New cases should avoid these values.
constexpr int kIntDefault = -77;
constexpr float kFloatDefault = -7.5f;
constexpr const char* kStringDefault = "default";

/// Expects `key` to hold exactly `value`: its own getter returns it, the others their defaults.
void expectHolds(const Settings& settings, const std::string& key, const SettingValue& value) {
  SCOPED_TRACE("key '" + key + "'");
  EXPECT_TRUE(settings.hasKey(key));
  const std::optional<SettingValue> stored = settings.get(key);
  // A failed ASSERT leaves only this helper, not the calling test; it is here to keep the
  // dereference below from reaching an empty optional.
  ASSERT_TRUE(stored.has_value());
  // A stored NaN would fail a plain ==, since NaN is not equal to itself, so values are compared
  // through sameSetting().
  EXPECT_TRUE(sameSetting(*stored, value));
  // Just one of these pointers is set, the one for the kind held. For the int 42, getInt() must
  // give 42, getFloat() -7.5 and getString() "default".
  const int* i = std::get_if<int>(&value);
  const float* f = std::get_if<float>(&value);
  const std::string* s = std::get_if<std::string>(&value);
  EXPECT_EQ(settings.getInt(key, kIntDefault), i ? *i : kIntDefault);
  EXPECT_TRUE(sameSetting(settings.getFloat(key, kFloatDefault), f ? *f : kFloatDefault));
  EXPECT_EQ(settings.getString(key, kStringDefault), s ? *s : kStringDefault);
}

/// Expects `key` to be absent: every getter returns the caller's default.
void expectAbsent(const Settings& settings, const std::string& key) {
  SCOPED_TRACE("key '" + key + "'");
  EXPECT_FALSE(settings.hasKey(key));
  EXPECT_FALSE(settings.get(key).has_value());
  EXPECT_EQ(settings.getInt(key, kIntDefault), kIntDefault);
  EXPECT_EQ(settings.getFloat(key, kFloatDefault), kFloatDefault);
  EXPECT_EQ(settings.getString(key, kStringDefault), kStringDefault);
}

// A file that cannot be opened reads as an empty string, without an error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// the function returns.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs SQL on the file with a connection of its own, as another program would.
void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message stays null when the SQL succeeds, and sqlite3_free() accepts null.
  sqlite3_free(error);
  sqlite3_close(db);
}

/// Every log line that mentions the settings store.
std::vector<std::string> settingsLines() {
  // Callers that care only about a later step call Log::get().mark() first, which leaves out the
  // lines captured before it.
  std::vector<std::string> lines;
  for (const std::string& line : Log::get().captured())
    if (line.find("settings:") != std::string::npos) lines.push_back(line);
  return lines;
}

/// A fresh directory per test, removed afterwards; the log is captured and kept quiet.
class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "settings-XXXXXX";
    // mkdtemp() replaces the X characters in the string itself, so pattern holds the real
    // directory name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "settings.db").string();
    Log::get().startCapture();
    Log::get().setQuiet(true);
  }
  void TearDown() override {
    Log::get().setQuiet(false);
    Log::get().stopCapture();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup does not fail the test.
    fs::remove_all(dir_, ec);
  }

  /// Files in the directory whose name starts with `prefix`.
  std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
    // rfind() from position 0 can match only at the start of the name. The prefix "settings.db"
    // therefore also finds "settings.db-wal" and the files moved aside.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
  }

  fs::path dir_;
  std::string path_;
};

// One row is run both in memory and on a file. The test calls flush() after each of the two
// functions, which closes the frame, so neither has to call endFrame() itself.
struct FrameCase {
  const char* name;
  /// Saved in an earlier frame.
  std::function<void(Settings&)> before;
  /// The frame under test.
  std::function<void(Settings&)> frame;
  /// Whether the frame under test must cost one transaction (else none).
  bool changes;
  // Only the keys listed here and in `absent` are checked, so a key that a case leaves behind
  // unlisted goes unnoticed, like "nan" below.
  std::map<std::string, SettingValue> expected;
  std::vector<std::string> absent;
};

const FrameCase kFrameCases[] = {
    {"an absent key reads as the default", [](Settings&) {}, [](Settings&) {}, false, {}, {"none"}},
    {"each kind reads back only as itself",
     [](Settings&) {},
     [](Settings& s) {
       s.setInt("i", 42);
       s.setFloat("f", 1.5f);
       s.setString("s", "hi");
     },
     true,
     {{"i", 42}, {"f", 1.5f}, {"s", std::string("hi")}},
     {}},
    {"writing another kind replaces the entry",
     [](Settings& s) {
       s.setInt("a", 7);
       s.setString("b", "x");
     },
     [](Settings& s) {
       s.setString("a", "seven");
       s.set("b", 2.5f);
     },
     true,
     {{"a", std::string("seven")}, {"b", 2.5f}},
     {}},
    {"writing the stored value is not a change",
     [](Settings& s) {
       s.setInt("i", 1);
       s.setFloat("f", 0.5f);
       s.setString("s", "x");
       // NaN makes this case strict: a store that compared with == would take the second write of
       // it for a change and pay for a transaction.
       s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
     },
     [](Settings& s) {
       s.setInt("i", 1);
       // The general set() must recognise an unchanged value just as the typed setters do.
       s.set("i", 1);
       s.setFloat("f", 0.5f);
       s.setString("s", "x");
       s.set("s", std::string("x"));
       s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
     },
     false,
     {{"i", 1}, {"f", 0.5f}, {"s", std::string("x")}},
     {}},
    {"an equal number of another kind is a change",
     [](Settings& s) { s.setInt("n", 2); },
     [](Settings& s) { s.setFloat("n", 2.0f); },
     true,
     {{"n", 2.0f}},
     {}},
    {"deleteKey removes only that key",
     [](Settings& s) {
       s.setInt("a", 1);
       s.setInt("b", 2);
     },
     [](Settings& s) { s.deleteKey("a"); },
     true,
     {{"b", 2}},
     {"a"}},
    {"deleting an absent key is not a change",
     [](Settings& s) { s.setInt("a", 1); },
     [](Settings& s) { s.deleteKey("nope"); },
     false,
     {{"a", 1}},
     {"nope"}},
    {"a key deleted and set again in one frame keeps the new value",
     [](Settings& s) { s.setInt("a", 1); },
     [](Settings& s) {
       s.deleteKey("a");
       s.setString("a", "back");
     },
     true,
     {{"a", std::string("back")}},
     {}},
    {"a key set and deleted in one frame is gone",
     [](Settings& s) { s.setInt("a", 1); },
     [](Settings& s) {
       // The frame ends without the key, which an earlier frame had stored, so this is still one
       // change and the file must lose the row.
       s.setInt("a", 2);
       s.deleteKey("a");
     },
     true,
     {},
     {"a"}},
    {"deleteAll then a write keeps only the new key",
     [](Settings& s) {
       s.setInt("a", 1);
       s.setString("b", "2");
     },
     [](Settings& s) {
       // The key is written on both sides of deleteAll(), so the order of the calls matters: a and
       // b go, and c must end as 3, not vanish with them.
       s.setInt("c", 0);
       s.deleteAll();
       s.setInt("c", 3);
     },
     true,
     {{"c", 3}},
     {"a", "b"}},
    {"deleteAll of an empty store is not a change",
     [](Settings&) {},
     [](Settings& s) { s.deleteAll(); },
     false,
     {},
     {"a"}},
};

TEST_F(SettingsFileTest, FramesReadBackAndSurviveARestart) {
  for (const FrameCase& c : kFrameCases) {
    for (const bool onFile : {false, true}) {
      SCOPED_TRACE(fmt::format("{} ({})", c.name, onFile ? "file" : "in memory"));
      // Without this, keys left by the previous case could satisfy or break the checks of this
      // one.
      fs::remove(path_);
      {
        auto settings = onFile ? std::make_unique<Settings>(path_) : std::make_unique<Settings>();
        c.before(*settings);
        // The earlier frame has to be committed before the counters are read, or its transaction
        // could be counted as part of the frame under test.
        settings->flush();
        const std::uint64_t frames = settings->changedFrames();
        const std::uint64_t transactions = settings->committedTransactions();
        c.frame(*settings);
        settings->flush();
        EXPECT_EQ(settings->changedFrames() - frames, c.changes ? 1u : 0u);
        // In memory a change still counts as a changed frame but never as a transaction: a
        // changing case adds 1 and 1 on a file, 1 and 0 in memory.
        EXPECT_EQ(settings->committedTransactions() - transactions, onFile && c.changes ? 1u : 0u);
        for (const auto& [key, value] : c.expected) expectHolds(*settings, key, value);
        for (const std::string& key : c.absent) expectAbsent(*settings, key);
      }
      // The first store was destroyed with the block above, so the reopened one has only the file
      // to read from.
      if (!onFile) continue;
      Settings reopened(path_);
      for (const auto& [key, value] : c.expected) expectHolds(reopened, key, value);
      for (const std::string& key : c.absent) expectAbsent(reopened, key);
    }
  }
  // The message after << is evaluated only when the check fails, and then the list is not empty,
  // so front() is valid.
  EXPECT_TRUE(settingsLines().empty()) << settingsLines().front();
}

TEST_F(SettingsFileTest, EdgeValuesAndKeysSurviveARestart) {
  // Strings with an inner NUL are given a length, since otherwise they would end at the NUL. "a",
  // NUL, "b" and a space are 4 bytes and the two UTF-8 characters take 2 and 3, which makes 9; the
  // key is 3 + 1 + 8 = 12 bytes.
  const std::map<std::string, SettingValue> values = {
      {"int max", INT_MAX},
      {"int min", INT_MIN},
      {"zero", 0},
      {"negative zero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"smallest float", std::numeric_limits<float>::denorm_min()},
      {"largest float", std::numeric_limits<float>::max()},
      {"tenth", 0.1f},
      {"empty string", std::string()},
      {"inner nul and utf-8", std::string("a\0b \xc3\xa9\xe2\x82\xac", 9)},
      {"long string", std::string(100'000, 'x')},
      {"", std::string("the empty key")},
      {"it's'); DROP TABLE settings; --", 1},
      {std::string("key\0with nul", 12), 2},
  };
  {
    Settings settings(path_);
    for (const auto& [key, value] : values) settings.set(key, value);
    settings.flush();
    // However many keys a frame sets, they go into one transaction.
    EXPECT_EQ(settings.committedTransactions(), 1u);
  }
  Settings reopened(path_);
  for (const auto& [key, value] : values) expectHolds(reopened, key, value);
  EXPECT_TRUE(settingsLines().empty()) << settingsLines().front();
}

TEST_F(SettingsFileTest, EachChangedFrameIsOneTransactionAndAQuietFrameNone) {
  Settings settings(path_);
  // Keys changed per frame; a quiet frame changes none.
  const int keysPerFrame[] = {1, 0, 3, 0, 0, 1};
  std::uint64_t changed = 0;
  for (int frame = 0; frame < static_cast<int>(std::size(keysPerFrame)); ++frame) {
    // The frame number is the value, so each write differs from what is stored: k0 becomes 0 in
    // frame 0, 2 in frame 2 and 5 in frame 5. Equal values would be no change and would spoil the
    // count, which ends at 3.
    for (int k = 0; k < keysPerFrame[frame]; ++k) settings.setInt(fmt::format("k{}", k), frame);
    settings.flush();
    if (keysPerFrame[frame] > 0) ++changed;
    EXPECT_EQ(settings.changedFrames(), changed) << "frame " << frame;
    EXPECT_EQ(settings.committedTransactions(), changed) << "frame " << frame;
  }
  // A frame without change leaves the file alone.
  const auto walSize = fs::file_size(path_ + "-wal");
  for (int i = 0; i < 100; ++i) settings.endFrame();
  settings.flush();
  EXPECT_EQ(fs::file_size(path_ + "-wal"), walSize);
  EXPECT_EQ(settings.committedTransactions(), changed);
}

/// The crash child: runs frames from the stored frame on, reports through `report` the first
/// frame it knows is committed, and keeps going until it is killed. No gtest here.
[[noreturn]] void runFramesUntilKilled(const std::string& path, int report) {
  {
    Settings settings(path);
    // Each round goes on from the frame the last one left in the file; a new file starts at frame
    // 1.
    const int start = settings.getInt("frame", 0) + 1;
    // The limit is there only so that a child nobody kills ends at last; the parent treats a
    // normal exit as a failure.
    for (int i = start; i < start + 2'000'000; ++i) {
      // A delete-all and the rewrite after it belong to one frame, so they commit together.
      if (i % 97 == 0) settings.deleteAll();
      // All the values follow from i, so the parent can work out the others from "frame" alone.
      // Frame 7 has half 3.5, name "frame 7" and odd 7; frame 8 has half 4 and no "odd". A mix of
      // two frames would not add up.
      settings.setInt("frame", i);
      settings.setFloat("half", static_cast<float>(i) * 0.5f);
      settings.setString("name", fmt::format("frame {}", i));
      if (i % 2 != 0)
        settings.setInt("odd", i);
      else
        settings.deleteKey("odd");
      settings.endFrame();
      if (i == start + 50) {
        // This is the only flush in the loop. Once it returns, frame i (51 on a new file) is
        // committed, and the parent may insist on finding at least that one.
        settings.flush();
        if (write(report, &i, sizeof i) != sizeof i) _exit(2);
      }
    }
  }
  // _exit() skips the exit handlers and buffered output that the child inherited from the test
  // process.
  _exit(0);
}

TEST_F(SettingsFileTest, AKilledProcessLeavesACompleteFrame) {
  Log::get().setQuiet(false);  // the child's lines, if any, should be visible
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      runFramesUntilKilled(path_, pipeFds[1]);
    }
    // The parent must close its copy of the write end. Otherwise the read below would wait for
    // ever if the child died without reporting, since the pipe would never reach its end.
    close(pipeFds[1]);
    int committed = 0;
    const bool reported = read(pipeFds[0], &committed, sizeof committed) == sizeof committed;
    close(pipeFds[0]);
    // Vary the moment of the kill so it lands at different points of a commit.
    std::this_thread::sleep_for(std::chrono::milliseconds(60 + 45 * round));
    // The kill comes 60, 105, 150 or 195 ms after the report, by round. SIGKILL cannot be caught,
    // so the child has no chance to finish a commit or close its database.
    kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before anything else is asserted, so a failed check leaves no process
    // behind, and its file locks are gone before the parent opens the file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(reported) << "the child did not get to run frames";
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";

    Log::get().mark();
    Settings settings(path_);
    EXPECT_TRUE(settingsLines().empty()) << settingsLines().front();
    const int frame = settings.getInt("frame", -1);
    // The child ran on after its report, so a later frame is fine; an earlier one would mean that
    // a flushed frame was lost.
    EXPECT_GE(frame, committed);
    EXPECT_EQ(settings.getFloat("half"), static_cast<float>(frame) * 0.5f);
    EXPECT_EQ(settings.getString("name"), fmt::format("frame {}", frame));
    EXPECT_EQ(settings.getInt("odd", -1), frame % 2 != 0 ? frame : -1);
  }
}

struct BadFileCase {
  const char* name;
  // Puts the bad file at `path` before the store under test opens it.
  std::function<void(const std::string& path)> make;
  /// Part of the reason the log line gives.
  const char* reason;
};

const BadFileCase kBadFiles[] = {
    {"garbage bytes",
     [](const std::string& path) {
       std::string garbage;
       // Each repeat is 24 bytes, so the file has 9600 bytes of plain text and no SQLite header.
       for (int i = 0; i < 400; ++i) garbage += "not a settings database ";
       writeFile(path, garbage);
     },
     "not a database"},
    {"damaged pages",
     [](const std::string& path) {
       {
         // 300 strings of 200 bytes make 60,000 bytes of text, enough for many pages after the
         // first. The block closes the store before its file is overwritten.
         Settings settings(path);
         for (int i = 0; i < 300; ++i)
           settings.setString(fmt::format("k{}", i),
                              std::string(200, static_cast<char>('a' + i % 26)));
       }
       // Overwrite the start of every page after the first (the file header stays readable).
       std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
       const auto size = static_cast<std::streamoff>(fs::file_size(path));
       // The loop takes pages to be 4096 bytes long and hits offsets 4096, 8192 and so on. The
       // start of a page is where SQLite keeps the header of a table or index page.
       for (std::streamoff at = 4096; at < size; at += 4096) {
         file.seekp(at);
         file << std::string(64, '\x55');
       }
     },
     ""},
    {"a settings table without key and kind",
     [](const std::string& path) {
       // This is a sound SQLite database whose table merely has other columns, so only a look at
       // the columns can turn it down.
       runSql(path,
              "CREATE TABLE settings(name TEXT, value TEXT); INSERT INTO settings "
              "VALUES('k0', 'x');");
     },
     "no key or kind column"},
};

TEST_F(SettingsFileTest, AnUnusableFileIsMovedAsideAndReplaced) {
  for (const BadFileCase& c : kBadFiles) {
    SCOPED_TRACE(c.name);
    // The prefix also covers the file the previous case moved aside, so the one counted below
    // belongs to this case.
    for (const fs::path& old : filesStartingWith("settings.db")) fs::remove_all(old);
    c.make(path_);
    const bool isFile = fs::is_regular_file(path_);
    const std::string bytes = isFile ? readFile(path_) : "";

    Log::get().mark();
    {
      Settings settings(path_);
      EXPECT_EQ(settings.path(), path_);
      // Two of the cases do contain a "k0" row; nothing from a rejected file may show up in the
      // new store.
      EXPECT_FALSE(settings.hasKey("k0"));
      // There is no flush here: destroying the store has to save the change, which the reopened
      // store confirms.
      settings.setInt("after", 5);
    }
    const std::vector<fs::path> aside = filesStartingWith("settings.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    if (isFile) {
      EXPECT_TRUE(readFile(aside[0]) == bytes) << "the file was changed before it was moved";
    }
    const std::vector<std::string> lines = settingsLines();
    ASSERT_EQ(lines.size(), 1u);
    // The closing quote tells the original path from the new name, which starts with the same text
    // but goes on with ".corrupt-".
    EXPECT_NE(lines[0].find(path_ + "'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];

    Log::get().mark();
    Settings reopened(path_);
    EXPECT_EQ(reopened.getInt("after"), 5);
    EXPECT_TRUE(settingsLines().empty()) << settingsLines().front();
  }
}

TEST_F(SettingsFileTest, AnOlderTableLackingAValueColumnIsExtended) {
  // The table has no svalue column. The float must still be read, and the string set below needs
  // the column to be added.
  runSql(path_,
         "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, "
         "fvalue REAL); INSERT INTO settings VALUES('volume', 1, NULL, 0.75);");
  {
    Settings settings(path_);
    EXPECT_EQ(settings.getFloat("volume"), 0.75f);
    settings.setString("name", "pilot");
  }
  // The table has to be extended where it is, not replaced by a new file.
  EXPECT_TRUE(filesStartingWith("settings.db.corrupt-").empty());
  Settings reopened(path_);
  EXPECT_EQ(reopened.getFloat("volume"), 0.75f);
  EXPECT_EQ(reopened.getString("name"), "pilot");
}

TEST_F(SettingsFileTest, UnreadableEntriesAreSkippedAndDeleteAllRemovesThem) {
  {
    Settings settings(path_);
    settings.setInt("good", 1);
  }
  // Each row fails for its own reason: 9 is no known kind, 10000000000 is above the int maximum of
  // 2147483647, the string row has no text, and 1e300 is beyond the largest float, about 3.4e38.
  runSql(path_,
         "INSERT INTO settings VALUES('unknown kind', 9, 1, NULL, NULL);"
         "INSERT INTO settings VALUES('int too big', 0, 10000000000, NULL, NULL);"
         "INSERT INTO settings VALUES('string without text', 2, 5, NULL, NULL);"
         "INSERT INTO settings VALUES('float out of range', 1, NULL, 1e300, NULL);");
  {
    Settings settings(path_);
    EXPECT_EQ(settings.getInt("good"), 1);
    const std::vector<std::string> lines = settingsLines();
    EXPECT_EQ(lines.size(), 4u);
    for (const char* key :
         {"unknown kind", "int too big", "string without text", "float out of range"}) {
      expectAbsent(settings, key);
      EXPECT_EQ(Log::get().count(fmt::format("'{}'", key)), 1u) << key;
    }
    // Nothing readable is left, yet the unreadable rows must still go.
    settings.deleteKey("good");
    settings.endFrame();
    // On an empty store deleteAll() is no change and costs nothing. Here the store holds no values
    // either, but the file still has four rows it could not load, so the call must reach the file.
    settings.deleteAll();
  }
  EXPECT_TRUE(filesStartingWith("settings.db.corrupt-").empty());
  Log::get().mark();
  Settings reopened(path_);
  expectAbsent(reopened, "good");
  // Any unreadable row still in the table would be logged again on opening, so silence shows that
  // all four are gone.
  EXPECT_TRUE(settingsLines().empty()) << settingsLines().front();
}

TEST_F(SettingsFileTest, AnUncreatableFileLeavesAWorkingInMemoryStore) {
  // A plain file stands where a folder is needed, so the path cannot be created even when the
  // tests run as root, whom permissions would not stop.
  writeFile(dir_ / "plain-file", "x");
  const std::string path = (dir_ / "plain-file" / "settings.db").string();
  Settings settings(path);
  EXPECT_EQ(settings.path(), "");
  EXPECT_TRUE(Log::get().contains("settings will not be saved"));
  settings.setInt("a", 3);
  settings.flush();
  EXPECT_EQ(settings.getInt("a"), 3);
  // The frame counts as changed although it can never be committed.
  EXPECT_EQ(settings.changedFrames(), 1u);
  EXPECT_EQ(settings.committedTransactions(), 0u);
}

TEST_F(SettingsFileTest, FramesKeepRunningWhileTheFileIsLockedAndFailedCommitsAreRetried) {
  Settings settings(path_);
  settings.setInt("a", 0);
  settings.flush();
  ASSERT_EQ(settings.committedTransactions(), 1u);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds it
  // until the COMMIT below. Until then the store cannot commit.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= 20; ++i) {
    settings.setInt("a", i);
    settings.endFrame();
  }
  // A frame that waited for the lock would take the whole busy timeout; twenty frames that do
  // not wait take microseconds, so this bound holds on a loaded machine too.
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(SqliteSettingsFile::kBusyTimeoutMs * 3 / 4));
  // A commit fails only after its busy timeout, away from the frames, so the test polls for it,
  // for about 5 seconds at most.
  for (int i = 0; i < 500 && settings.failedCommits() == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_GE(settings.failedCommits(), 1u);
  EXPECT_EQ(settings.committedTransactions(), 1u);
  EXPECT_TRUE(Log::get().contains("could not save"));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // No new change: the flush itself has to retry what failed.
  settings.flush();
  // Only a lower bound is checked, as the test does not fix how many transactions the queued
  // frames are saved in. What matters is that the last value, 20, arrives.
  EXPECT_GE(settings.committedTransactions(), 2u);
  Settings reader(path_);
  EXPECT_EQ(reader.getInt("a"), 20);
}

TEST_F(SettingsFileTest, CheckpointsKeepTheLogBounded) {
  Settings settings(path_);
  for (int i = 0; i < 3 * SqliteSettingsFile::kCheckpointPages; ++i) {
    // The letter changes on every pass, so no write repeats the stored value and each flush really
    // commits. The passes number three times the checkpoint threshold, and each adds at least one
    // page to the log.
    settings.setString("blob", std::string(3000, static_cast<char>('a' + i % 26)));
    settings.flush();
  }
  EXPECT_GE(settings.checkpoints(), 1u);
  // Without checkpoints the log would hold every commit: several pages each.
  const std::uintmax_t pageWithHeader = 4096 + 24;
  EXPECT_LT(fs::file_size(path_ + "-wal"),
            (SqliteSettingsFile::kCheckpointPages + 16) * pageWithHeader);
}

TEST(SettingsDefaultPathTest, FollowsTheXdgDataHome) {
  // A null pointer means that the variable is not set, which differs from set but empty.
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_DATA_HOME is passed over in favour of HOME. With neither variable
  // there is no place for the file and the path is empty.
  const Case cases[] = {
      {"/data", "/home/u", "/data/robots/settings.db"},
      {nullptr, "/home/u", "/home/u/.local/share/robots/settings.db"},
      {"", "/home/u", "/home/u/.local/share/robots/settings.db"},
      {"relative/dir", "/home/u", "/home/u/.local/share/robots/settings.db"},
      {nullptr, nullptr, ""},
  };
  // The value is copied into a string because the pointer from getenv() may become invalid once
  // the variable is changed.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto put = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  const std::optional<std::string> xdg = saved("XDG_DATA_HOME");
  const std::optional<std::string> home = saved("HOME");
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.xdgDataHome);
    put("HOME", c.home);
    EXPECT_EQ(Settings::defaultPath(), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "unset") << ", " << (c.home ? c.home : "unset");
  }
  // The environment belongs to the whole process, so it is put back for later tests. The loop uses
  // EXPECT and not ASSERT, so a failed case still gets here.
  put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace engine
