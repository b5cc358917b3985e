#include "engine/settings/Settings.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/settings/SqliteSettingsFile.h"

namespace engine {

void SettingChanges::append(SettingChanges&& later) {
  if (later.clearAll || empty()) {
    *this = std::move(later);
    return;
  }
  for (auto& [key, value] : later.entries) entries.insert_or_assign(key, std::move(value));
}

bool sameSetting(const SettingValue& a, const SettingValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Owns the database and the thread that commits to it. The frame thread only touches `queue_`,
// `handedOver_` and `retryPending_` under `mutex_`, and never while the disk is busy: the writer
// holds the mutex only to take the queue and to report progress.
class Settings::Writer {
 public:
  /// How long a failed commit waits before it is tried again without a new frame.
  static constexpr std::chrono::milliseconds kRetryInterval{250};

  explicit Writer(std::unique_ptr<SqliteSettingsFile> file)
      : file_(std::move(file)), thread_([this] { run(); }) {}

  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  /// Queues the changes of one frame.
  void handOver(SettingChanges&& changes) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(changes));
      ++handedOver_;
    }
    wake_.notify_one();
  }

  /// Waits until every frame handed over so far has been attempted; retries a failed commit.
  void waitForCommits() {
    std::unique_lock lock(mutex_);
    if (retryPending_ && queue_.empty()) {
      queue_.emplace_back();
      ++handedOver_;
      wake_.notify_one();
    }
    const std::uint64_t target = handedOver_;
    done_.wait(lock, [&] { return attempted_ >= target; });
  }

  /// Transactions committed.
  std::uint64_t committed() const { return committed_.load(std::memory_order_acquire); }
  /// Commits that failed.
  std::uint64_t failed() const { return failed_.load(std::memory_order_acquire); }
  /// Passive checkpoints run.
  std::uint64_t checkpoints() const { return checkpoints_.load(std::memory_order_relaxed); }

 private:
  void run() {
    std::vector<SettingChanges> taken;
    SettingChanges batch;  // frames not yet committed, merged in order
    for (;;) {
      std::uint64_t upTo = 0;
      {
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return stop_ || !queue_.empty(); };
        // A commit that failed (a full disk, a lock held elsewhere) is tried again after a
        // while, so its frames land once the disk frees up even if nothing changes meanwhile.
        if (batch.empty())
          wake_.wait(lock, ready);
        else
          wake_.wait_for(lock, kRetryInterval, ready);
        if (stop_ && queue_.empty()) break;
        taken.swap(queue_);
        upTo = handedOver_;
      }
      // Frames that queued up while the disk was busy go into one transaction; each of them is
      // still all-or-nothing.
      for (SettingChanges& changes : taken) batch.append(std::move(changes));
      taken.clear();
      commit(batch);
      {
        std::lock_guard lock(mutex_);
        attempted_ = upTo;
        retryPending_ = !batch.empty();
      }
      done_.notify_all();
    }
    commit(batch);
    if (!batch.empty())
      log(fmt::format("settings: lost unsaved settings of '{}' at shutdown", file_->path()));
  }

  /// Commits `batch` and empties it, or keeps it for a retry if the commit fails.
  void commit(SettingChanges& batch) {
    if (batch.empty()) return;
    const std::string error = file_->commit(batch);
    // The log line comes before the count, so whoever sees the count also finds the line.
    if (!error.empty()) {
      // One line per failing streak, not one per frame.
      if (!failing_)
        log(fmt::format("settings: could not save to '{}' ({}); will retry", file_->path(), error));
      failing_ = true;
      failed_.fetch_add(1, std::memory_order_release);
      return;
    }
    batch = SettingChanges();
    if (failing_) log(fmt::format("settings: saving to '{}' works again", file_->path()));
    failing_ = false;
    committed_.fetch_add(1, std::memory_order_release);
    if (file_->checkpointIfLarge()) checkpoints_.fetch_add(1, std::memory_order_relaxed);
  }

  std::unique_ptr<SqliteSettingsFile> file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<SettingChanges> queue_;
  std::uint64_t handedOver_ = 0;
  std::uint64_t attempted_ = 0;
  bool retryPending_ = false;
  bool stop_ = false;
  bool failing_ = false;  // writer thread only
  std::atomic<std::uint64_t> committed_{0};
  std::atomic<std::uint64_t> failed_{0};
  std::atomic<std::uint64_t> checkpoints_{0};
  // Last: the thread starts in the constructor and uses everything above.
  std::thread thread_;
};

Settings::Settings() = default;

Settings::Settings(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    log("settings: no file given; settings will not be saved");
    return;
  }
  SqliteSettingsFile::Opened opened = SqliteSettingsFile::open(path_);
  table_ = std::move(opened.entries);
  fileHasSkippedRows_ = opened.skippedRows;
  if (opened.file) {
    try {
      writer_ = std::make_unique<Writer>(std::move(opened.file));
    } catch (const std::system_error& e) {
      log(fmt::format("settings: cannot start the writer thread ({}); settings will not be saved",
                      e.what()));
    }
  }
  if (!writer_) path_.clear();
}

Settings::~Settings() {
  flush();
}

std::string Settings::defaultPath() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return fmt::format("{}/robots/settings.db", data);
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return fmt::format("{}/.local/share/robots/settings.db", home);
  return "";
}

template <typename T>
const T* Settings::find(std::string_view key) const {
  const auto it = table_.find(key);
  return it == table_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Settings::getInt(std::string_view key, int def) const {
  const int* v = find<int>(key);
  return v ? *v : def;
}

float Settings::getFloat(std::string_view key, float def) const {
  const float* v = find<float>(key);
  return v ? *v : def;
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
  const std::string* v = find<std::string>(key);
  return v ? *v : std::string(def);
}

std::optional<SettingValue> Settings::get(std::string_view key) const {
  const auto it = table_.find(key);
  if (it == table_.end()) return std::nullopt;
  return it->second;
}

bool Settings::hasKey(std::string_view key) const {
  return table_.find(key) != table_.end();
}

void Settings::setInt(std::string_view key, int value) {
  const int* v = find<int>(key);
  if (!v || *v != value) store(key, value);
}

void Settings::setFloat(std::string_view key, float value) {
  const float* v = find<float>(key);
  if (!v || std::bit_cast<std::uint32_t>(*v) != std::bit_cast<std::uint32_t>(value))
    store(key, value);
}

void Settings::setString(std::string_view key, std::string_view value) {
  // Compared before a string is built, so an unchanged write does not allocate.
  const std::string* v = find<std::string>(key);
  if (!v || *v != value) store(key, std::string(value));
}

void Settings::set(std::string_view key, SettingValue value) {
  const auto it = table_.find(key);
  if (it == table_.end() || !sameSetting(it->second, value)) store(key, std::move(value));
}

void Settings::store(std::string_view key, SettingValue value) {
  if (const auto it = pending_.entries.find(key); it != pending_.entries.end())
    it->second = value;
  else
    pending_.entries.emplace(std::string(key), value);
  if (const auto it = table_.find(key); it != table_.end())
    it->second = std::move(value);
  else
    table_.emplace(std::string(key), std::move(value));
}

void Settings::deleteKey(std::string_view key) {
  const auto it = table_.find(key);
  if (it == table_.end()) return;
  table_.erase(it);
  if (const auto p = pending_.entries.find(key); p != pending_.entries.end())
    p->second = std::nullopt;
  else
    pending_.entries.emplace(std::string(key), std::nullopt);
}

void Settings::deleteAll() {
  if (table_.empty() && !fileHasSkippedRows_) return;
  table_.clear();
  pending_.entries.clear();
  pending_.clearAll = true;
  fileHasSkippedRows_ = false;
}

void Settings::endFrame() {
  if (pending_.empty()) return;
  ++changedFrames_;
  if (writer_) writer_->handOver(std::move(pending_));
  pending_ = SettingChanges();
}

void Settings::flush() {
  endFrame();
  if (writer_) writer_->waitForCommits();
}

std::uint64_t Settings::committedTransactions() const {
  return writer_ ? writer_->committed() : 0;
}

std::uint64_t Settings::failedCommits() const {
  return writer_ ? writer_->failed() : 0;
}

std::uint64_t Settings::checkpoints() const {
  return writer_ ? writer_->checkpoints() : 0;
}

}  // namespace engine
