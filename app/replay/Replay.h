#pragma once
// Recording a game and replaying it. The recorder captures the start state and, as the game
// runs, the window events that reach it and each frame's step, with a state digest every
// `RecordingStart::digestEvery` frames. The replayer restores the start state (seed, stored
// settings in memory, wall clock) into a fresh runtime and feeds the same events frame by frame
// through the window's input path (`ReplayedWindow`), comparing each digest with the recorded one.
//
// What must repeat for a replay to reach the same state: the frame steps (recorded), the random
// generator (seeded from the recording), the wall clock the calendar reads (during a recording
// and a replay it is the recorded start time plus the whole seconds of frame time so far, never
// the device's clock), the stored settings (the recording starts from a snapshot) and the
// advert SDK's answers (the window's clicks on its adverts are recorded as the events they are).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/replay/Recording.h"
#include "app/replay/ReplayedWindow.h"

union SDL_Event;

namespace engine {
class Runtime;
class Settings;
}  // namespace engine

namespace app {

/// Sets the wall clock for the frame about to run: `start` plus the whole seconds of `elapsed`.
void setReplayClock(std::int64_t start, double elapsed);

/// Records the game of one runtime into a file.
class Recorder {
 public:
  explicit Recorder(engine::Runtime& runtime) : runtime_(runtime) {}

  /// The start state now: `seed`, the wall clock, the window size and the stored settings.
  static RecordingStart startState(engine::Runtime& runtime, std::uint32_t seed, int windowWidth,
                                   int windowHeight);
  /// Seeds the random generator and starts writing `path`; false (with `error`) when the file
  /// cannot be written.
  bool open(const std::string& path, const RecordingStart& start, std::string& error);

  /// A window event (those the game does not handle are left out).
  void event(const SDL_Event& e);
  /// A recorded event, written as it is.
  void event(const RecordedEvent& e) { writer_.event(e); }
  /// The window's size now: written as a resize when it differs from the last one written (a
  /// window manager may size the window otherwise than asked, without an event).
  void windowSize(int width, int height);
  /// The frame about to run with `step`: the wall clock is set for it.
  void beforeFrame(float step);
  /// The frame ran: its events and step are written, and a digest when one is due.
  void afterFrame();
  /// The game has stopped: a digest of the last frame (when it has none yet), before the
  /// application-quit notification changes anything.
  void lastFrame();
  /// Ends the recording; false when a write failed.
  bool finish() { return writer_.finish(); }
  /// Frames written so far.
  std::uint64_t framesWritten() const { return writer_.frames(); }
  /// The file's size so far.
  std::uint64_t bytes() const { return writer_.bytes(); }

 private:
  engine::Runtime& runtime_;
  RecordingWriter writer_;
  std::int64_t clock_ = 0;
  int width_ = 0, height_ = 0;
  std::uint64_t digestEvery_ = 600;
  double elapsed_ = 0;
  float step_ = 0;
};

/// What a replay found.
struct ReplayResult {
  /// Frames replayed.
  std::uint64_t frames = 0;
  /// Digests that matched.
  std::uint64_t digestsMatched = 0;
  /// The frame of the first digest that differed (its message in `difference`).
  std::optional<std::uint64_t> firstDifference;
  /// What differed there.
  std::string difference;
};

/// Replays a recording into a runtime.
class Replayer {
 public:
  /// Replays `recording` into `runtime` (call `prepare` before the first frame).
  Replayer(engine::Runtime& runtime, const Recording& recording);

  /// A store holding the recording's stored settings, in memory.
  static std::unique_ptr<engine::Settings> startSettings(const RecordingStart& start);
  /// Seeds the random generator from the recording.
  void prepare();

  /// Frames in the recording.
  std::uint64_t frameCount() const { return recording_.frames.size(); }
  /// Frames replayed so far.
  std::uint64_t framesRun() const { return result_.frames; }
  /// Replays up to frame `last` (or the end), stopping at the first digest that differs;
  /// returns false when one did.
  bool run(std::uint64_t last);
  /// Feeds the events of frame `frame` (1-based) without running it.
  void applyEvents(std::uint64_t frame);
  /// Prepares the next frame (its events, the clock) and sets `step` to its recorded step;
  /// false when the recording has no more frames. The caller runs the runtime's frame.
  bool beginFrame(float& step);
  /// After the runtime's frame: checks the digest due at this frame; false when it differs.
  bool endFrame();
  /// The result so far.
  const ReplayResult& result() const { return result_; }
  /// Hears every event as it reaches the game (clicks written by hand as the button events they
  /// become): a recorder writing the replay anew.
  void setListener(std::function<void(const RecordedEvent&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  engine::Runtime& runtime_;
  const Recording& recording_;
  ReplayedWindow window_;
  std::size_t nextDigest_ = 0;
  double elapsed_ = 0;
  std::uint64_t eventsApplied_ = 0;
  float step_ = 0;
  ReplayResult result_;
  std::function<void(const RecordedEvent&)> listener_;
};

}  // namespace app
