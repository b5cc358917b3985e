#pragma once
// The SQLite database behind `Settings`: opening with validation (an unusable file is moved
// aside), loading, committing a batch of changes in one transaction, and WAL checkpoints.
//
// One connection, used by one thread at a time: the opening thread until `open` returns, then the
// settings writer thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// An open, validated settings database.
class SqliteSettingsFile {
 public:
  /// WAL size in pages at which the writer thread runs a passive checkpoint.
  static constexpr int kCheckpointPages = 256;
  /// How long a commit waits for a lock held by another connection before it fails.
  static constexpr int kBusyTimeoutMs = 1000;

  /// What `open` gives back.
  struct Opened {
    /// The database, or null when the store has to work in memory (the reason is logged).
    std::unique_ptr<SqliteSettingsFile> file;
    /// Every readable entry of the file.
    SettingTable entries;
    /// Rows that could not be read were skipped (each is logged).
    bool skippedRows = false;
  };

  /// Opens or creates the database at `path` and loads it. A regular file that is not a usable
  /// settings database is moved aside (with its -wal/-shm files) and replaced by a new empty one;
  /// a file that can be read but not written is loaded and left as it is (no `file`); anything
  /// else at `path` (a folder, a device, a symlink, a pipe) is left alone and nothing is loaded.
  static Opened open(const std::string& path);

  /// Closes the database (SQLite checkpoints and removes the WAL on the way).
  ~SqliteSettingsFile();
  /// Not copyable: the object owns the connection.
  SqliteSettingsFile(const SqliteSettingsFile&) = delete;
  SqliteSettingsFile& operator=(const SqliteSettingsFile&) = delete;

  /// Applies `changes` in one transaction; "" on success, else why it failed (rolled back).
  std::string commit(const SettingChanges& changes);
  /// The database file.
  const std::string& path() const { return path_; }
  /// Runs a passive checkpoint if the WAL has grown past `kCheckpointPages`; true if it ran.
  bool checkpointIfLarge();

 private:
  /// A failed step of opening: SQLite's result code and a reason for the log.
  struct Problem {
    int code = 0;
    std::string reason;
  };

  SqliteSettingsFile(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  /// Opens, sets up and loads the file at `path` once for writing, without moving anything aside.
  static Problem attempt(const std::string& path, Opened& opened);
  /// Loads the file at `path` without writing to it: read-only, else as an immutable file.
  static Problem attemptReadOnly(const std::string& path, Opened& opened);
  /// Checks the file without writing: its integrity and its table's key. `columns` receives the
  /// table's columns (empty when there is no table); `keyUnique` whether the key is unique.
  Problem check(std::vector<std::string>& columns, bool& keyUnique);
  /// Checks the file, sets up the connection and the table and prepares the statements.
  Problem prepare();
  /// Rebuilds a table whose key is not unique with a primary key, keeping each key's latest row.
  Problem rebuildWithUniqueKey();
  /// Reads every row into `opened`, skipping (and logging) rows that cannot be read.
  Problem load(Opened& opened);
  /// True when the settings table has the column `name` (as `check` found, `prepare` left it).
  bool hasColumn(const char* name) const;
  /// Writes one change with the prepared statements; SQLite's result code.
  int apply(const std::string& key, const std::optional<SettingValue>& value);
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

  sqlite3* db_;
  std::string path_;
  std::vector<std::string> columns_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteOne_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  int walPages_ = 0;
  int nextCheckpointAt_ = kCheckpointPages;
};

}  // namespace engine
