// The stored settings against what a hostile or unlucky file system puts at their path: files the
// player cannot write or read, folders and devices in the file's place, and tables a careless
// writer left behind. Nothing the player has saved may be moved aside or overwritten unless it
// really is not a settings database.
//
// File modes do nothing for root, so when the tests run as root each case runs in a child process
// that has dropped to an unprivileged user (and says so in the output).
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// The user the cases run as when the tests run as root.
constexpr uid_t kUnprivileged = 65534;

/// What the store must make of the file.
enum class Outcome {
  /// Its values are used; it is left exactly as it was; changes stay in memory.
  ReadOnly,
  /// Nothing is loaded; whatever is at the path is left exactly as it was.
  LeftAlone,
  /// Its values are used and saved again into a repaired table.
  Repaired,
  /// It is moved aside and a new empty file is used.
  MovedAside,
};

struct HostileCase {
  const char* name;
  /// Turns the good file at `path` (cash 650) into the case; returns the path to open.
  std::function<std::string(const fs::path& dir, const std::string& path)> make;
  Outcome outcome;
  /// Part of the one log line the store writes.
  const char* line;
};

void sql(const std::string& path, const char* text) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  char* error = nullptr;
  if (sqlite3_exec(db, text, nullptr, nullptr, &error) != SQLITE_OK)
    ADD_FAILURE() << (error ? error : "?") << " in " << text;
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string replaceWith(const std::string& path, const char* schema) {
  fs::remove(path);
  sql(path, schema);
  return path;
}

const HostileCase kCases[] = {
    {"a read-only file (0444)",
     [](const fs::path&, const std::string& path) {
       fs::permissions(path,
                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       return path;
     },
     Outcome::ReadOnly, "can be read but not written"},
    {"a file its user may not read (0000)",
     [](const fs::path&, const std::string& path) {
       fs::permissions(path, fs::perms::none);
       return path;
     },
     Outcome::LeftAlone, "cannot read"},
    {"a read-only folder",
     [](const fs::path& dir, const std::string& path) {
       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
       return path;
     },
     Outcome::ReadOnly, "can be read but not written"},
    {"a folder at the -wal path",
     [](const fs::path&, const std::string& path) {
       fs::create_directory(path + "-wal");
       return path;
     },
     Outcome::ReadOnly, "can be read but not written"},
    {"a folder at the path",
     [](const fs::path&, const std::string& path) {
       fs::remove(path);
       fs::create_directory(path);
       return path;
     },
     Outcome::LeftAlone, "is a folder"},
    {"a symbolic link to a settings file",
     [](const fs::path& dir, const std::string& path) {
       fs::rename(path, dir / "elsewhere.db");
       fs::create_symlink(dir / "elsewhere.db", path);
       return path;
     },
     Outcome::LeftAlone, "is a symbolic link"},
    {"a pipe",
     [](const fs::path&, const std::string& path) {
       fs::remove(path);
       mkfifo(path.c_str(), 0644);
       return path;
     },
     Outcome::LeftAlone, "is a pipe"},
    {"a device",
     [](const fs::path&, const std::string& path) -> std::string {
       // Root makes its own node (of the null device); anyone else is given the system's.
       if (geteuid() != 0) return "/dev/null";
       fs::remove(path);
       mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3));
       return path;
     },
     Outcome::LeftAlone, "is a device"},
    {"a table without a unique key, written twice",
     [](const fs::path&, const std::string& path) {
       return replaceWith(path,
                          "CREATE TABLE settings(key TEXT, kind INTEGER, ivalue INTEGER, fvalue, "
                          "svalue TEXT); INSERT INTO settings VALUES('cash', 0, 100, NULL, NULL); "
                          "INSERT INTO settings VALUES('cash', 0, 650, NULL, NULL);");
     },
     Outcome::Repaired, "rebuilt the settings table"},
    {"a key unique only in part of the table",
     [](const fs::path&, const std::string& path) {
       return replaceWith(path,
                          "CREATE TABLE settings(key TEXT, kind INTEGER, ivalue INTEGER, fvalue, "
                          "svalue TEXT); CREATE UNIQUE INDEX k ON settings(key) WHERE kind = 2; "
                          "INSERT INTO settings VALUES('cash', 0, 650, NULL, NULL);");
     },
     Outcome::Repaired, "rebuilt the settings table"},
    {"a key unique only without case",
     [](const fs::path&, const std::string& path) {
       return replaceWith(path,
                          "CREATE TABLE settings(key TEXT, kind INTEGER, ivalue INTEGER, fvalue, "
                          "svalue TEXT); CREATE UNIQUE INDEX k ON settings(key COLLATE NOCASE); "
                          "INSERT INTO settings VALUES('cash', 0, 650, NULL, NULL);");
     },
     Outcome::Repaired, "rebuilt the settings table"},
    {"an index out of step with its table (passes the quick check)",
     [](const fs::path&, const std::string& path) {
       return replaceWith(
           path,
           "CREATE TABLE settings(key TEXT, kind INTEGER, ivalue INTEGER, fvalue, svalue TEXT); "
           "CREATE UNIQUE INDEX k ON settings(key); INSERT INTO settings VALUES"
           "('b', 0, 1, NULL, NULL), ('cash', 0, 650, NULL, NULL), ('a', 0, 2, NULL, NULL); "
           "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
           "'CREATE UNIQUE INDEX k ON settings(key DESC)' WHERE name = 'k';");
     },
     Outcome::MovedAside, "integrity check failed"},
};

/// Each entry of `dir` (and of folders in it) with its type, size and modification time.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    struct stat st {};
    lstat(it->path().c_str(), &st);
    entries[it->path().string()] = fmt::format("mode {:o} size {} mtime {}.{}", st.st_mode,
                                               st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  }
  return entries;
}

std::vector<std::string> settingsLines() {
  std::vector<std::string> lines;
  for (const std::string& line : Log::get().captured())
    if (line.find("settings:") != std::string::npos) lines.push_back(line);
  return lines;
}

/// Opens the case's path as the game would and checks the outcome; each failure as a line.
std::vector<std::string> openAndCheck(const HostileCase& c, const std::string& path,
                                      const std::string& home) {
  std::vector<std::string> failures;
  const auto check = [&failures](bool ok, const std::string& what) {
    if (!ok) failures.push_back(what);
  };
  Log::get().mark();
  {
    Settings settings(path);
    const std::vector<std::string> lines = settingsLines();
    check(lines.size() == 1, fmt::format("{} settings lines, not one", lines.size()));
    for (const std::string& line : lines) check(line.find(c.line) != std::string::npos, line);
    const bool kept = c.outcome == Outcome::ReadOnly || c.outcome == Outcome::Repaired;
    check(settings.getInt("cash", -1) == (kept ? 650 : -1),
          fmt::format("cash reads {}", settings.getInt("cash", -1)));
    const bool saves = c.outcome == Outcome::Repaired || c.outcome == Outcome::MovedAside;
    check(settings.path() == (saves ? path : ""), "path() is '" + settings.path() + "'");
    // Whatever happens to the file, play goes on with the values in memory.
    settings.setInt("cash", 700);
    settings.flush();
    check(settings.getInt("cash") == 700, "a change does not read back");
  }
  if (c.outcome == Outcome::Repaired || c.outcome == Outcome::MovedAside) {
    Log::get().mark();
    Settings reopened(path);
    check(reopened.getInt("cash", -1) == 700,
          fmt::format("after a restart cash reads {}", reopened.getInt("cash", -1)));
    check(settingsLines().empty(), "the reopened file is not clean");
  }
  bool movedAside = false;
  for (const auto& entry : fs::directory_iterator(home))
    movedAside |= entry.path().filename().string().find(".corrupt-") != std::string::npos;
  check(movedAside == (c.outcome == Outcome::MovedAside),
        movedAside ? "the file was moved aside" : "the file was not moved aside");
  return failures;
}

/// Runs `body` as `kUnprivileged` in a child process; its failures, or why it could not run.
std::vector<std::string> asUnprivileged(const std::function<std::vector<std::string>()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {"cannot make a pipe"};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return {"cannot fork"};
  if (child == 0) {
    close(fds[0]);
    std::string report;
    if (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0)
      report = "cannot drop privileges\n";
    else
      for (const std::string& failure : body()) report += failure + "\n";
    const ssize_t written = write(fds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::vector<std::string> failures;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    failures.push_back(fmt::format("the unprivileged child ended with status {}", status));
  for (std::size_t at = 0, nl; (nl = report.find('\n', at)) != std::string::npos; at = nl + 1)
    failures.push_back(report.substr(at, nl - at));
  return failures;
}

TEST(HostileSettingsFile, NothingSavedIsLostOrOverwritten) {
  const bool root = geteuid() == 0;
  if (root)
    std::printf(
        "[ note     ] running as root, for whom file modes do nothing: each case runs as "
        "uid %d\n",
        static_cast<int>(kUnprivileged));
  Log::get().startCapture();
  Log::get().setQuiet(true);
  int checked = 0;
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string pattern = testing::TempDir() + "hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path top = pattern;
    const fs::path home = top / "robots";
    fs::create_directory(home);
    const std::string good = (home / "settings.db").string();
    {
      Settings settings(good);
      settings.setInt("cash", 650);
    }
    const std::string path = c.make(home, good);
    if (root) {
      // Everything belongs to the unprivileged user (modes stay as the case set them).
      for (const auto& entry : fs::recursive_directory_iterator(top))
        lchown(entry.path().c_str(), kUnprivileged, kUnprivileged);
      chown(top.c_str(), kUnprivileged, kUnprivileged);
    }
    const std::map<std::string, std::string> before = snapshot(top);
    const auto body = [&] { return openAndCheck(c, path, home.string()); };
    for (const std::string& failure : root ? asUnprivileged(body) : body())
      ADD_FAILURE() << failure;
    if (c.outcome == Outcome::ReadOnly || c.outcome == Outcome::LeftAlone)
      EXPECT_EQ(snapshot(top), before) << "the file system was changed";
    ++checked;
    fs::permissions(home, fs::perms::owner_all);
    std::error_code ec;
    fs::remove_all(top, ec);
  }
  Log::get().setQuiet(false);
  Log::get().stopCapture();
  std::printf("[ counts   ] %d hostile settings files checked%s\n", checked,
              root ? " (as an unprivileged user)" : "");
}

}  // namespace
}  // namespace engine
