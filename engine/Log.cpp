/*
 * Passes each line to an in-memory capture list and to a file or stderr. One mutex guards the
 * list, flags and stream pointer, so lines from different threads do not mix and no sink is closed
 * mid-write.
 */
#include "engine/Log.h"

namespace engine {

Log& Log::get() {
  static Log instance;
  return instance;
}

void Log::write(std::string_view line) {
  std::lock_guard lock(mutex_);
  if (capturing_) lines_.emplace_back(line);
  if (quiet_) return;
  std::FILE* out = file_ ? file_ : stderr;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

bool Log::openFile(const std::string& path) {
  // Opened before the old file is closed, so a failure leaves the current sink untouched.
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return false;
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

void Log::useStderr() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Log::setQuiet(bool quiet) {
  std::lock_guard lock(mutex_);
  quiet_ = quiet;
}

void Log::startCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = true;
  lines_.clear();
  // The mark indexes `lines_`, so it must be reset whenever the list is cleared.
  markAt_ = 0;
}

void Log::stopCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = false;
  lines_.clear();
  markAt_ = 0;
}

std::vector<std::string> Log::captured() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin() + static_cast<std::ptrdiff_t>(markAt_), lines_.end()};
}

void Log::mark() {
  std::lock_guard lock(mutex_);
  markAt_ = lines_.size();
}

// Takes no lock itself: `count` does, and the mutex is not recursive.
bool Log::contains(std::string_view text) const {
  return count(text) > 0;
}

// Counts matching lines, not occurrences within a line.
std::size_t Log::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (std::size_t i = markAt_; i < lines_.size(); ++i)
    if (lines_[i].find(text) != std::string::npos) ++n;
  return n;
}

void log(std::string_view line) {
  Log::get().write(line);
}

}  // namespace engine
