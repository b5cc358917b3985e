#pragma once
// Stored settings: the device-persistent key-value store of ints, floats and strings.
//
// The in-memory table is the truth and is read and written by the frame thread only. At the end
// of every frame that changed something, the frame's changes are handed to a writer thread that
// commits them to an SQLite database (WAL journal) in one transaction, so a crash never leaves a
// half-written frame and loses at most the frames still queued. A frame without change costs a
// branch: no lock, no allocation, no I/O.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

/// One stored value; the alternative index is its kind.
using SettingValue = std::variant<int, float, std::string>;

/// Hashes `std::string` and `std::string_view` alike so lookups by view do not allocate.
struct SettingKeyHash {
  using is_transparent = void;
  /// Hash of the key's characters.
  std::size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>{}(key);
  }
};

/// Key to value, looked up by `std::string_view` without allocating.
using SettingTable = std::unordered_map<std::string, SettingValue, SettingKeyHash, std::equal_to<>>;

/// The changes of one or more whole frames, as the writer thread commits them.
struct SettingChanges {
  /// Everything stored is deleted before `entries` are applied.
  bool clearAll = false;
  /// Each changed key's latest value; `std::nullopt` deletes the key.
  std::unordered_map<std::string, std::optional<SettingValue>, SettingKeyHash, std::equal_to<>>
      entries;

  /// True when applying these changes would do nothing.
  bool empty() const { return !clearAll && entries.empty(); }
  /// Folds in the changes of a later frame, so applying the result equals applying both in order.
  void append(SettingChanges&& later);
};

/// True when both hold the same kind and the same value (floats compare bit for bit, so NaN
/// equals itself and -0 differs from +0: exactly what a reload would give back).
bool sameSetting(const SettingValue& a, const SettingValue& b);

/// The device-persistent settings store.
class Settings {
 public:
  /// An in-memory store with no file.
  Settings();
  /// A store backed by the SQLite file at `path` (created with its parent directories if
  /// missing). A file that is not a settings database is moved aside and the store starts
  /// empty; a file that can be read but not written is loaded and the store keeps changes in
  /// memory; anything but a regular file at `path` is left alone and the store works in memory,
  /// as it does when no file can be created. Never throws for file problems; they are logged.
  explicit Settings(std::string path);
  /// Commits what is pending and stops the writer thread.
  ~Settings();

  /// Not copyable: a store owns its file and writer thread.
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  /// `$XDG_DATA_HOME/robots/settings.db`, else `$HOME/.local/share/robots/settings.db`, else "".
  static std::string defaultPath();

  /// The int stored at `key`, or `def` if absent or of another kind.
  int getInt(std::string_view key, int def = 0) const;
  /// The float stored at `key`, or `def` if absent or of another kind.
  float getFloat(std::string_view key, float def = 0) const;
  /// The string stored at `key`, or `def` if absent or of another kind.
  std::string getString(std::string_view key, std::string_view def = "") const;
  /// The stored entry with its kind, or `std::nullopt` if absent.
  std::optional<SettingValue> get(std::string_view key) const;
  /// Every stored entry (in no particular order).
  const SettingTable& entries() const { return table_; }
  /// True if `key` holds a value of any kind.
  bool hasKey(std::string_view key) const;

  /// Stores an int at `key`, replacing a value of any kind.
  void setInt(std::string_view key, int value);
  /// Stores a float at `key`, replacing a value of any kind.
  void setFloat(std::string_view key, float value);
  /// Stores a string at `key`, replacing a value of any kind.
  void setString(std::string_view key, std::string_view value);
  /// Stores `value` at `key`, replacing a value of any kind.
  void set(std::string_view key, SettingValue value);
  /// Removes `key`; nothing happens if it is absent.
  void deleteKey(std::string_view key);
  /// Removes every key.
  void deleteAll();

  /// Ends the frame: hands this frame's changes to the writer thread without waiting on the disk.
  void endFrame();
  /// Ends the frame, then waits until everything handed over has been committed (or has failed
  /// and been logged); a commit that failed earlier is retried first.
  void flush();

  /// The database file, or "" when the store works in memory.
  const std::string& path() const { return path_; }

  /// Frames whose `endFrame` found changes to save (counted in memory-only stores too).
  std::uint64_t changedFrames() const { return changedFrames_; }
  /// SQLite transactions committed by the writer thread.
  std::uint64_t committedTransactions() const;
  /// Commits that failed and are kept for a retry.
  std::uint64_t failedCommits() const;
  /// Passive WAL checkpoints run by the writer thread.
  std::uint64_t checkpoints() const;

 private:
  class Writer;

  /// The stored value at `key` if it is a `T`.
  template <typename T>
  const T* find(std::string_view key) const;
  /// Stores a value known to differ from the stored one and records the change.
  void store(std::string_view key, SettingValue value);

  std::string path_;
  SettingTable table_;
  SettingChanges pending_;
  // The file holds rows that were skipped at load, so a delete-all must reach the file even when
  // the table is empty.
  bool fileHasSkippedRows_ = false;
  std::uint64_t changedFrames_ = 0;
  std::unique_ptr<Writer> writer_;
};

}  // namespace engine
