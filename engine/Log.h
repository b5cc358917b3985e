#pragma once
// The engine log: diagnostic lines for developers, never shown to the player. Lines go to stderr
// by default or to a file chosen on the command line; tests capture them and search them.
// Process-wide, used from the frame thread (the settings writer thread logs through it too, so
// writes are serialised by a mutex).

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Process-wide sink for diagnostic lines.
class Log {
 public:
  /// The one log of the process.
  static Log& get();

  /// Writes one line (a trailing newline is added).
  void write(std::string_view line);

  /// Sends lines to this file (appending); returns false and keeps the old sink if it cannot open.
  bool openFile(const std::string& path);
  /// Sends lines to stderr again.
  void useStderr();
  /// Suppresses output to the sink (captured lines are still kept).
  void setQuiet(bool quiet);

  /// Starts keeping every line in memory (for tests and scenarios); clears what was kept.
  void startCapture();
  void stopCapture();
  /// Lines kept since `startCapture` or the last `mark`.
  std::vector<std::string> captured() const;
  /// Later `captured`, `contains` and `count` see only lines written after this point.
  void mark();
  bool contains(std::string_view text) const;
  std::size_t count(std::string_view text) const;

 private:
  Log() = default;
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool quiet_ = false;
  bool capturing_ = false;
  std::vector<std::string> lines_;
  std::size_t markAt_ = 0;
};

/// Writes one line to the engine log.
void log(std::string_view line);

}  // namespace engine
