#pragma once
// A recording of one game: its start state (format version, random seed, wall-clock time, window
// size, the stored settings), then, frame by frame, the window events that reached the game and
// the frame step, with a state digest every `digestEvery` frames. `RecordingWriter` writes one
// as the game runs, append-only, into a file mapped into memory: every line is in the system's
// page cache as soon as it is written, with no system call, so a crash of the game keeps
// everything up to it. `Recording::read` reads one back, ignoring a torn last line (and the
// unused end of the mapping that a crash leaves). The text format is described in
// tests/replays/FORMAT.md.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/replay/StateDigest.h"
#include "engine/settings/Settings.h"

namespace app {

/// One window event that reached the game, in window pixels.
struct RecordedEvent {
  /// The kind, as its letter in the file.
  enum class Kind : char {
    Key = 'k',        ///< a: SDL key code, b: 1 down / 0 up, c: 1 a key repeat
    Motion = 'm',     ///< a, b: pointer position
    Button = 'b',     ///< a: SDL mouse button, b: 1 down / 0 up, c, d: position
    Resize = 'w',     ///< a, b: the window's new size
    FocusLost = 'l',  ///< the window lost the keyboard focus
    Minimised = 'p',  ///< a: 1 minimised (the application pauses) / 0 restored
    Click = 'c',      ///< written by hand: a left click on the UI element of object `path`
  };
  Kind kind = Kind::FocusLost;
  int a = 0, b = 0, c = 0, d = 0;
  /// The object a click is on.
  std::string path;

  bool operator==(const RecordedEvent&) const = default;
};

/// The events of one frame (applied before it runs) and its step.
struct RecordedFrame {
  std::vector<RecordedEvent> events;
  float step = 0;
};

/// The start state a recording begins from.
struct RecordingStart {
  /// The random generator's seed.
  std::uint32_t seed = 0;
  /// The wall clock's local time at the first frame (seconds, see platform::WallClock).
  std::int64_t clock = 0;
  /// The window size the pointer positions are measured in.
  int windowWidth = 1280, windowHeight = 720;
  /// Frames between two state digests.
  std::uint64_t digestEvery = 600;
  /// Every stored setting, sorted by key.
  std::vector<std::pair<std::string, engine::SettingValue>> settings;
};

/// A recording read back.
struct Recording {
  /// The version of the format this game writes and reads.
  static constexpr int kFormat = 1;

  RecordingStart start;
  /// Frame i + 1 is `frames[i]`.
  std::vector<RecordedFrame> frames;
  /// The digests written, in frame order.
  std::vector<StateDigest> digests;
  /// True when the recording was closed normally (its "end" line is there).
  bool complete = false;

  /// Reads `path`; on failure the error names the file and the reason, and nothing else is set.
  static Recording read(const std::string& path, std::string& error);
};

/// Writes a recording as the game runs.
class RecordingWriter {
 public:
  RecordingWriter() = default;
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  /// Creates `path` (replacing it) and writes the start state; false (with `error`) on failure.
  bool open(const std::string& path, const RecordingStart& start, std::string& error);
  /// True while a file is open.
  bool isOpen() const { return fd_ >= 0; }
  /// An event of the frame about to run.
  void event(const RecordedEvent& e);
  /// A frame ran with `step`; the frame's lines are in the file now.
  void frame(float step);
  /// A state digest taken after a frame.
  void digest(const StateDigest& d);
  /// Writes the end line and closes the file; returns false when a write failed.
  bool finish();
  /// Bytes written so far.
  std::uint64_t bytes() const { return bytes_; }
  /// Frames written so far.
  std::uint64_t frames() const { return frames_; }

 private:
  void put(const char* text, std::size_t length);
  /// Makes room for `more` bytes in the mapping; false when the file cannot grow.
  bool reserve(std::size_t more);

  int fd_ = -1;
  char* map_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::string line_;
  std::optional<float> lastStep_;
  std::uint64_t bytes_ = 0;
  std::uint64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace app
