#include "engine/settings/SqliteSettingsFile.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Kind codes stored in the `kind` column; they equal the `SettingValue` alternative indices.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kKindInt, SettingValue>, int> &&
              std::is_same_v<std::variant_alternative_t<kKindFloat, SettingValue>, float> &&
              std::is_same_v<std::variant_alternative_t<kKindString, SettingValue>, std::string>);

// `fvalue` has no declared type on purpose: a REAL column stores -0.0 as the integer 0.
constexpr const char* kTableColumns =
    "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue, svalue TEXT) "
    "WITHOUT ROWID";

/// A value column an older file may lack, and how to add it.
struct ValueColumn {
  const char* name;
  const char* addSql;
};
constexpr ValueColumn kValueColumns[] = {
    {"ivalue", "ALTER TABLE settings ADD COLUMN ivalue INTEGER"},
    {"fvalue", "ALTER TABLE settings ADD COLUMN fvalue"},
    {"svalue", "ALTER TABLE settings ADD COLUMN svalue TEXT"},
};

/// A problem that says nothing about the file itself: the file must not be moved aside for it.
bool isTransient(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

/// A problem that shows the file is not a usable settings database (rather than one that keeps
/// it from being written: permissions, a read-only folder, a full disk, a failing device).
bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR || primary == SQLITE_MISMATCH || primary == SQLITE_CONSTRAINT;
}

/// What is at `path` when it is not a regular file, for the log ("" for a regular file or none).
std::string notARegularFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::none:
    case fs::file_type::regular:
      return "";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::socket:
      return "a socket";
    default:
      return ec ? ec.message() : "not a regular file";
  }
}

/// `path` as an SQLite URI file name with `query` (characters URIs reserve are escaped).
std::string fileUri(const std::string& path, std::string_view query) {
  // "file://" + an absolute path leaves the authority empty, so a path starting "//" stays a path.
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  uri += '?';
  uri += query;
  return uri;
}

std::string_view columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

bool pathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

/// Moves `path` and its journal files to a free `<path>.corrupt-<unix time>[-n]`; returns the new
/// name, or "" (with `error` set) if the main file could not be moved.
std::string moveAside(const std::string& path, std::string& error) {
  const std::string stem =
      fmt::format("{}.corrupt-{}", path, static_cast<long long>(std::time(nullptr)));
  std::string dest = stem;
  for (int n = 2; pathExists(dest); ++n) dest = fmt::format("{}-{}", stem, n);
  std::error_code ec;
  fs::rename(path, dest, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string from = path + suffix;
    if (!pathExists(from)) continue;
    fs::rename(from, dest + suffix, ec);
    // A log left behind would be replayed into the new file; drop it rather than keep it.
    if (ec) fs::remove(from, ec);
  }
  return dest;
}

}  // namespace

SqliteSettingsFile::Opened SqliteSettingsFile::open(const std::string& path) {
  Opened opened;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      log(fmt::format("settings: cannot create folder '{}' ({}); settings will not be saved",
                      parent.string(), ec.message()));
      return opened;
    }
  }
  // Only a regular file is ever opened, moved or replaced: renaming a device or a folder, or what
  // a link points at, is not the game's business.
  if (const std::string what = notARegularFile(path); !what.empty()) {
    log(fmt::format(
        "settings: '{}' is {}, not a settings file; it is left alone and settings will not be "
        "saved",
        path, what));
    return opened;
  }

  Problem problem = attempt(path, opened);
  if (problem.code == SQLITE_OK) return opened;
  if (isTransient(problem.code)) {
    log(fmt::format("settings: cannot use '{}' now ({}); settings will not be saved", path,
                    problem.reason));
    return opened;
  }
  if (!pathExists(path)) {
    log(fmt::format("settings: cannot create '{}' ({}); settings will not be saved", path,
                    problem.reason));
    return opened;
  }
  if (!isDamage(problem.code)) {
    // The file may be fine but cannot be written: use what it holds and leave it as it is.
    const Problem writeProblem = problem;
    opened = Opened();
    problem = attemptReadOnly(path, opened);
    if (problem.code == SQLITE_OK) {
      log(fmt::format("settings: '{}' can be read but not written ({}); changes will not be saved",
                      path, writeProblem.reason));
      return opened;
    }
    if (!isDamage(problem.code)) {
      log(fmt::format(
          "settings: cannot read '{}' ({}); it is left as it is and settings will not be saved",
          path, problem.reason));
      return Opened();
    }
  }

  std::string moveError;
  const std::string dest = moveAside(path, moveError);
  if (dest.empty()) {
    log(fmt::format(
        "settings: '{}' is unusable ({}) and could not be moved aside ({}); settings will not be "
        "saved",
        path, problem.reason, moveError));
    return Opened();
  }
  log(fmt::format("settings: moved unusable '{}' to '{}' ({}); starting with empty settings", path,
                  dest, problem.reason));

  opened = Opened();
  problem = attempt(path, opened);
  if (problem.code != SQLITE_OK) {
    log(fmt::format("settings: cannot create '{}' ({}); settings will not be saved", path,
                    problem.reason));
    opened = Opened();
  }
  return opened;
}

SqliteSettingsFile::Problem SqliteSettingsFile::attempt(const std::string& path, Opened& opened) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    Problem problem{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    sqlite3_close(db);
    return problem;
  }
  // SQLite opens a file it may not write read-only without saying so.
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close(db);
    return Problem{SQLITE_READONLY, "the file is read-only"};
  }
  std::unique_ptr<SqliteSettingsFile> file(new SqliteSettingsFile(db, path));
  Problem problem = file->prepare();
  if (problem.code == SQLITE_OK) problem = file->load(opened);
  if (problem.code == SQLITE_OK) opened.file = std::move(file);
  return problem;
}

SqliteSettingsFile::Problem SqliteSettingsFile::attemptReadOnly(const std::string& path,
                                                                Opened& opened) {
  Problem problem;
  // An immutable open reads the file alone and creates nothing beside it; that is all there is
  // to read unless a log was left beside it (after a crash). Reading that log too needs a
  // read-only open, which may have to create the log's index file.
  std::error_code ec;
  const bool hasLog =
      fs::is_regular_file(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0;
  const std::vector<const char*> queries = hasLog
                                               ? std::vector<const char*>{"mode=ro", "immutable=1"}
                                               : std::vector<const char*>{"immutable=1"};
  for (const char* query : queries) {
    opened = Opened();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(fileUri(path, query).c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      problem = Problem{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
      sqlite3_close(db);
    } else {
      SqliteSettingsFile file(db, path);
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      std::vector<std::string> columns;
      bool keyUnique = false;
      problem = file.check(columns, keyUnique);
      // A file without a table holds nothing; missing value columns read as null.
      if (problem.code == SQLITE_OK && !columns.empty()) problem = file.load(opened);
    }
    if (problem.code == SQLITE_OK || isDamage(problem.code)) break;
  }
  return problem;
}

SqliteSettingsFile::~SqliteSettingsFile() {
  for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, deleteOne_, deleteAll_})
    sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

SqliteSettingsFile::Problem SqliteSettingsFile::check(std::vector<std::string>& columns,
                                                      bool& keyUnique) {
  const auto fail = [this](int code, std::string_view what) {
    return Problem{code, fmt::format("{}: {}", what, sqlite3_errmsg(db_))};
  };
  // A garbage file is only noticed at the first read, which is this check. The full check, not
  // the quick one: only it finds an index out of step with its table (rows out of key order, a
  // key twice), which would let a later write add a second row for a key. On a settings file it
  // costs well under a millisecond.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    Problem problem = fail(rc, "cannot read it");
    sqlite3_finalize(stmt);
    return problem;
  }
  const std::string verdict(columnText(stmt, 0));
  sqlite3_finalize(stmt);
  if (verdict != "ok") return Problem{SQLITE_CORRUPT, "integrity check failed: " + verdict};

  columns.clear();
  rc =
      sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('settings')", -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) columns.emplace_back(columnText(stmt, 0));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, "cannot read its schema");
  columns_ = columns;
  keyUnique = false;
  if (columns.empty()) return {};
  if (!hasColumn("key") || !hasColumn("kind"))
    return Problem{SQLITE_CORRUPT, "its settings table has no key or kind column"};

  // The key is unique when a full (not partial) unique index, or the primary key, covers the
  // key column alone with the plain byte-wise collation that lookups use.
  rc = sqlite3_prepare_v2(db_,
                          "SELECT count(*) FROM pragma_index_list('settings') AS l "
                          "WHERE l.\"unique\" AND NOT l.partial AND "
                          "(SELECT count(*) FROM pragma_index_xinfo(l.name) AS x WHERE x.key) = 1 "
                          "AND EXISTS (SELECT 1 FROM pragma_index_xinfo(l.name) AS x WHERE x.key "
                          "AND x.name = 'key' COLLATE NOCASE AND x.coll = 'BINARY')",
                          -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const bool found = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc, "cannot read its indexes");
  keyUnique = found;
  return {};
}

bool SqliteSettingsFile::hasColumn(const char* name) const {
  for (const std::string& column : columns_)
    if (sqlite3_stricmp(column.c_str(), name) == 0) return true;
  return false;
}

SqliteSettingsFile::Problem SqliteSettingsFile::prepare() {
  const auto fail = [this](int code, std::string_view what) {
    return Problem{code, fmt::format("{}: {}", what, sqlite3_errmsg(db_))};
  };
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Everything is checked before anything is written, so a file moved aside is as it was found.
  std::vector<std::string> columns;
  bool keyUnique = false;
  if (Problem problem = check(columns, keyUnique); problem.code != SQLITE_OK) return problem;
  int rc = SQLITE_OK;
  if (columns.empty()) {
    rc = sqlite3_exec(db_, fmt::format("CREATE TABLE settings{}", kTableColumns).c_str(), nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the settings table");
  } else {
    for (const ValueColumn& column : kValueColumns) {
      if (hasColumn(column.name)) continue;
      rc = sqlite3_exec(db_, column.addSql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "cannot add a missing column");
      log(fmt::format("settings: added missing column '{}' to '{}'", column.name, path_));
    }
    if (!keyUnique) {
      if (Problem problem = rebuildWithUniqueKey(); problem.code != SQLITE_OK) return problem;
    }
  }
  columns_ = {"key", "kind", "ivalue", "fvalue", "svalue"};

  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO settings(key, kind, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
       "fvalue = excluded.fvalue, svalue = excluded.svalue"},
      {&deleteOne_, "DELETE FROM settings WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM settings"},
  };
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "its settings table cannot be used");
  }

  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const std::string mode = rc == SQLITE_ROW ? std::string(columnText(stmt, 0)) : "";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc, "cannot set its journal mode");
  if (mode != "wal")
    log(fmt::format("settings: '{}' runs in journal mode '{}' instead of WAL", path_, mode));
  // In WAL mode NORMAL keeps every commit atomic and survives a crash of the process; only a
  // power loss can drop the latest commits.
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot set its sync mode");
  // The automatic checkpoint would run inside a commit and stall it; `checkpointIfLarge` runs
  // passive ones instead. Installing the hook replaces the automatic one; the call makes it plain.
  sqlite3_wal_autocheckpoint(db_, 0);
  sqlite3_wal_hook(db_, &SqliteSettingsFile::onWalCommit, this);
  return {};
}

SqliteSettingsFile::Problem SqliteSettingsFile::rebuildWithUniqueKey() {
  // Each write to such a table added a row, so a key's latest row is its current value.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(
      db_, "SELECT count(*) - count(DISTINCT key) FROM settings WHERE key IS NOT NULL", -1, &stmt,
      nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const int duplicates = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW)
    return Problem{rc, fmt::format("its settings table cannot be used: {}", sqlite3_errmsg(db_))};
  const std::string sql = fmt::format(
      "BEGIN IMMEDIATE; CREATE TABLE settings_rebuilt{}; "
      "INSERT INTO settings_rebuilt(key, kind, ivalue, fvalue, svalue) "
      "SELECT key, kind, ivalue, fvalue, svalue FROM settings WHERE rowid IN "
      "(SELECT max(rowid) FROM settings WHERE key IS NOT NULL AND kind IS NOT NULL GROUP BY key); "
      "DROP TABLE settings; ALTER TABLE settings_rebuilt RENAME TO settings; COMMIT",
      kTableColumns);
  char* error = nullptr;
  rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  const std::string why = error ? error : sqlite3_errstr(rc);
  sqlite3_free(error);
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // A table that cannot be rebuilt (no rowid to order its rows by) is not usable.
    return Problem{
        (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc,
        fmt::format("its settings table has no unique key and cannot be rebuilt: {}", why)};
  }
  log(fmt::format(
      "settings: rebuilt the settings table of '{}' with a unique key ({} older duplicate "
      "rows dropped, the latest kept)",
      path_, duplicates));
  return {};
}

SqliteSettingsFile::Problem SqliteSettingsFile::load(Opened& opened) {
  // A value column an older file lacks (only left so in a file that is not written) reads as null.
  std::string select = "SELECT key, kind";
  for (const ValueColumn& column : kValueColumns)
    select += hasColumn(column.name) ? fmt::format(", {}", column.name) : std::string(", NULL");
  select += " FROM settings";
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, select.c_str(), -1, &stmt, nullptr);
  const auto skip = [&](std::string_view key, std::string_view why) {
    log(fmt::format("settings: skipped unreadable entry '{}' in '{}': {}", key, path_, why));
    opened.skippedRows = true;
  };
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
      skip("?", "its key is not text");
      continue;
    }
    std::string key(columnText(stmt, 0));
    const int kindType = sqlite3_column_type(stmt, 1);
    const sqlite3_int64 kind = kindType == SQLITE_INTEGER ? sqlite3_column_int64(stmt, 1) : -1;
    const int valueColumn = kind == kKindInt ? 2 : kind == kKindFloat ? 3 : 4;
    const int valueType = sqlite3_column_type(stmt, valueColumn);
    if (kind == kKindInt) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (valueType != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
        skip(key, "its int value is missing or out of range");
        continue;
      }
      opened.entries.insert_or_assign(std::move(key), static_cast<int>(v));
    } else if (kind == kKindFloat) {
      // SQLite stores a NaN as NULL.
      const double v = valueType == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                : sqlite3_column_double(stmt, 3);
      if ((valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER && valueType != SQLITE_NULL) ||
          (std::isfinite(v) && std::fabs(v) > FLT_MAX)) {
        skip(key, "its float value is not a float");
        continue;
      }
      opened.entries.insert_or_assign(std::move(key), static_cast<float>(v));
    } else if (kind == kKindString) {
      if (valueType != SQLITE_TEXT) {
        skip(key, "its string value is not text");
        continue;
      }
      opened.entries.insert_or_assign(std::move(key), std::string(columnText(stmt, 4)));
    } else {
      skip(key, kindType == SQLITE_INTEGER ? fmt::format("unknown kind code {}", kind)
                                           : std::string("its kind code is not an integer"));
    }
  }
  Problem problem;
  if (rc != SQLITE_DONE) problem = {rc, fmt::format("cannot read it: {}", sqlite3_errmsg(db_))};
  sqlite3_finalize(stmt);
  return problem;
}

int SqliteSettingsFile::apply(const std::string& key, const std::optional<SettingValue>& value) {
  const int keyBytes = static_cast<int>(key.size());
  sqlite3_stmt* stmt = value ? upsert_ : deleteOne_;
  // The key outlives the step, so SQLite need not copy it.
  sqlite3_bind_text(stmt, 1, key.data(), keyBytes, SQLITE_STATIC);
  if (value) {
    sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
    sqlite3_bind_null(stmt, 3);
    sqlite3_bind_null(stmt, 4);
    sqlite3_bind_null(stmt, 5);
    if (const int* i = std::get_if<int>(&*value)) {
      sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
      sqlite3_bind_double(stmt, 4, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_text(stmt, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

std::string SqliteSettingsFile::commit(const SettingChanges& changes) {
  const auto run = [](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
  };
  int rc = run(begin_);
  if (rc == SQLITE_DONE && changes.clearAll) rc = run(deleteAll_);
  for (auto it = changes.entries.begin(); rc == SQLITE_DONE && it != changes.entries.end(); ++it) {
    // After a delete-all there is nothing left to delete.
    if (changes.clearAll && !it->second) continue;
    rc = apply(it->first, it->second);
  }
  if (rc == SQLITE_DONE) rc = run(commit_);
  if (rc == SQLITE_DONE) return "";
  std::string error = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) run(rollback_);
  return error;
}

bool SqliteSettingsFile::checkpointIfLarge() {
  if (walPages_ < nextCheckpointAt_) return false;
  int logPages = 0;
  int copiedPages = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
  // When another connection keeps the checkpoint from finishing, wait for the log to grow by
  // another step instead of trying again after every commit.
  const bool finished = rc == SQLITE_OK && logPages == copiedPages;
  nextCheckpointAt_ = finished ? kCheckpointPages : walPages_ + kCheckpointPages;
  if (rc != SQLITE_OK)
    log(fmt::format("settings: checkpoint of '{}' failed: {}", path_, sqlite3_errmsg(db_)));
  return true;
}

int SqliteSettingsFile::onWalCommit(void* self, sqlite3* /*db*/, const char* /*name*/, int pages) {
  static_cast<SqliteSettingsFile*>(self)->walPages_ = pages;
  return SQLITE_OK;
}

}  // namespace engine
