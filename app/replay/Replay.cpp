/*
 * Drives a recording and its replay through the same steps for each frame, so the two can be
 * compared digest by digest. On both sides the wall clock is set from the frame time gathered so
 * far, the runtime runs the frame, and its step is then added to that time. The recorder writes
 * events as they arrive and closes the frame with its step, while the replayer feeds the stored
 * events in before the frame. Calls must come in pairs around the runtime's frame, since the later
 * one uses the step kept by the earlier.
 */
#include "app/replay/Replay.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/settings/Settings.h"
#include "platform/calendar/WallClock.h"

namespace app {

// With `start` 1000 and steps of 0.4, frames 1 to 3 see 1000 (elapsed 0, 0.4, 0.8) and frame 4
// sees 1001 (elapsed 1.2).
void setReplayClock(std::int64_t start, double elapsed) {
  platform::WallClock::get().set(start + static_cast<std::int64_t>(std::floor(elapsed)));
}

RecordingStart Recorder::startState(engine::Runtime& runtime, std::uint32_t seed, int windowWidth,
                                    int windowHeight) {
  RecordingStart s;
  s.seed = seed;
  s.clock = platform::WallClock::get().now();
  s.windowWidth = windowWidth;
  s.windowHeight = windowHeight;
  for (const auto& [key, value] : runtime.settings().entries()) s.settings.emplace_back(key, value);
  // Sorting makes the order depend on the keys alone, not on how the store happens to iterate.
  std::sort(s.settings.begin(), s.settings.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return s;
}

bool Recorder::open(const std::string& path, const RecordingStart& start, std::string& error) {
  // The file is opened first, so a failure leaves the random generator and the wall clock as they
  // were.
  if (!writer_.open(path, start, error)) return false;
  engine::Random::seed(start.seed);
  clock_ = start.clock;
  width_ = start.windowWidth;
  height_ = start.windowHeight;
  digestEvery_ = start.digestEvery;
  elapsed_ = 0;
  setReplayClock(clock_, elapsed_);
  return true;
}

void Recorder::event(const SDL_Event& e) {
  RecordedEvent recorded;
  if (!ReplayedWindow::fromSdl(e, recorded)) return;
  if (recorded.kind == RecordedEvent::Kind::Resize) {
    // Goes through `windowSize`, so a resize event and a later size check that agree give one
    // entry, not two.
    windowSize(recorded.a, recorded.b);
    return;
  }
  writer_.event(recorded);
}

void Recorder::windowSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  writer_.event({RecordedEvent::Kind::Resize, width, height, 0, 0, {}});
}

void Recorder::beforeFrame(float step) {
  step_ = step;
  setReplayClock(clock_, elapsed_);
}

void Recorder::afterFrame() {
  // The runtime clamps a long step; the clock follows what was asked, as the replay does.
  elapsed_ += static_cast<double>(step_);
  writer_.frame(step_);
  const std::uint64_t frame = writer_.frames();
  // `digestEvery_` must not be 0, as it is the divisor here.
  if (frame % digestEvery_ == 0) writer_.digest(StateDigest::take(runtime_, frame));
}

void Recorder::lastFrame() {
  // With a digest every 600 frames and a stop after 1500, digests stand at 600, 1200 and, from
  // here, 1500.
  const std::uint64_t frame = writer_.frames();
  if (writer_.isOpen() && frame > 0 && frame % digestEvery_ != 0)
    writer_.digest(StateDigest::take(runtime_, frame));
}

Replayer::Replayer(engine::Runtime& runtime, const Recording& recording)
    : runtime_(runtime),
      recording_(recording),
      window_(runtime, recording.start.windowWidth, recording.start.windowHeight) {}

std::unique_ptr<engine::Settings> Replayer::startSettings(const RecordingStart& start) {
  auto settings = std::make_unique<engine::Settings>();
  for (const auto& [key, value] : start.settings) settings->set(key, value);
  // The snapshot is the store as it was, not a change the game made.
  settings->endFrame();
  return settings;
}

void Replayer::prepare() {
  engine::Random::seed(recording_.start.seed);
  setReplayClock(recording_.start.clock, 0);
}

void Replayer::applyEvents(std::uint64_t frame) {
  // `eventsApplied_` lets a caller feed a frame's events early: `beginFrame` then finds them done
  // and does not apply them twice.
  if (frame == 0 || frame > recording_.frames.size() || eventsApplied_ >= frame) return;
  for (const RecordedEvent& e : recording_.frames[frame - 1].events) window_.apply(e, listener_);
  eventsApplied_ = frame;
}

bool Replayer::run(std::uint64_t last) {
  last = std::min<std::uint64_t>(last, recording_.frames.size());
  float step = 0;
  // The limit is tested first, because `beginFrame` would already feed in the events of a frame
  // that is not to run.
  while (result_.frames < last && beginFrame(step)) {
    runtime_.runFrame(step);
    if (!endFrame()) return false;
  }
  return true;
}

bool Replayer::beginFrame(float& step) {
  const std::uint64_t frame = result_.frames + 1;
  if (frame > recording_.frames.size()) return false;
  applyEvents(frame);
  setReplayClock(recording_.start.clock, elapsed_);
  // Comes after the events, so the advert state noted here includes what they changed.
  window_.beginFrame();
  step = step_ = recording_.frames[frame - 1].step;
  return true;
}

bool Replayer::endFrame() {
  window_.endFrame(step_);
  elapsed_ += static_cast<double>(step_);
  const std::uint64_t frame = ++result_.frames;
  // Digests for frames already passed are skipped, so one that has no frame to meet cannot block
  // those after it.
  while (nextDigest_ < recording_.digests.size() && recording_.digests[nextDigest_].frame < frame)
    ++nextDigest_;
  if (nextDigest_ >= recording_.digests.size() || recording_.digests[nextDigest_].frame != frame)
    return true;
  const StateDigest& expected = recording_.digests[nextDigest_++];
  const StateDigest actual = StateDigest::take(runtime_, frame);
  if (actual == expected) {
    ++result_.digestsMatched;
    return true;
  }
  // A caller may go on after a mismatch, as `rerecord` does; the first one is kept because later
  // ones may just follow from it.
  if (!result_.firstDifference) {
    result_.firstDifference = frame;
    result_.difference = StateDigest::describeDifference(expected, actual, runtime_);
    if (result_.difference.empty()) result_.difference = "the top-level objects' hashes";
  }
  return false;
}

}  // namespace app
