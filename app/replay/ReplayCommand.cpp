/*
 * Carries out the command line's choice to record or replay a game, and turns the outcome into a
 * message and an exit code. Recording opens the file, which seeds the generator, loads the first
 * scene, and wraps each frame in the recorder's calls, either through callbacks given to the
 * window or in a headless loop. Replaying prepares the replayer, loads the same scene, then takes
 * one branch: a screenshot, playing on from a frame, writing the recording anew, headless, or in
 * the window. The window callbacks hold references to locals, which works because those locals
 * outlive the `runWindow` call.
 */
#include "app/replay/ReplayCommand.h"

#include <cstdio>
#include <random>

#include <SDL.h>

#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "app/replay/Replay.h"
#include "app/window/Display.h"
#include "app/window/WindowApp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace app {

namespace {

/// One line of how it went: to the log, and to the terminal too when the log goes to a file.
void say(const CommandLine& cl, const std::string& line) {
  engine::log(line);
  if (!cl.log.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

int replayReport(const CommandLine& cl, const Recording& recording, const ReplayResult& r) {
  const std::string& path = cl.replay;
  if (r.firstDifference) {
    // Digests before the first difference matched, so the latest of them narrows the search: with
    // digests at 600, 1200 and 1800 and a difference at 1800, this gives 1200. It stays 0 when the
    // first digest already differs.
    std::uint64_t lastMatch = 0;
    for (const StateDigest& d : recording.digests)
      if (d.frame < *r.firstDifference) lastMatch = d.frame;
    std::fprintf(stderr,
                 "robots: the replay of '%s' differs from the recording at frame %llu (it last "
                 "matched at frame %llu): %s\n",
                 path.c_str(), static_cast<unsigned long long>(*r.firstDifference),
                 static_cast<unsigned long long>(lastMatch), r.difference.c_str());
    return 1;
  }
  std::string line = fmt::format("robots: replayed '{}': {} frames, {} digests matched", path,
                                 r.frames, r.digestsMatched);
  // Being cut short matters only when the replay got to the last frame; a run stopped earlier by a
  // limit says nothing about it.
  if (!recording.complete && r.frames == recording.frames.size())
    line += "; the recording ends there (it was cut short)";
  say(cl, line);
  return 0;
}

WindowOptions windowOptions() {
  WindowOptions o;
  o.stopRequested = &HeadlessRunner::stopRequested;
  return o;
}

/// Replays headless while writing the same start and input anew with this game's digests (to
/// renew a kept recording, or to turn one written by hand into the events it stands for).
int rerecord(engine::Runtime& runtime, const CommandLine& cl, const Recording& recording,
             Replayer& replayer, std::uint64_t last) {
  Recorder recorder(runtime);
  std::string error;
  if (!recorder.open(cl.record, recording.start, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  replayer.prepare();
  // The listener hears events in the form they reach the game, so a click written by hand is
  // stored as a motion, a press and a release. They go straight to the writer, without the size
  // comparison `windowSize` makes.
  replayer.setListener([&recorder](const RecordedEvent& e) { recorder.event(e); });
  bool same = true;
  float step = 0;
  while (replayer.framesRun() < last && replayer.beginFrame(step)) {
    recorder.beforeFrame(step);
    runtime.runFrame(step);
    // `endFrame` stands on the left so that it runs even after a mismatch: it counts the frame,
    // and the new recording needs every frame up to `last`. With the operands swapped, the frame
    // count would stop and the loop would repeat one frame.
    same = replayer.endFrame() && same;
    recorder.afterFrame();
  }
  // Must precede `applicationQuit`, so the digest shows the state after the last frame and not
  // after the quit handling.
  recorder.lastFrame();
  runtime.applicationQuit();
  if (!recorder.finish()) {
    std::fprintf(stderr, "robots: writing the recording '%s' failed (is the disk full?)\n",
                 cl.record.c_str());
    return 2;
  }
  say(cl, fmt::format("robots: recorded {} frames of '{}' into '{}' ({} bytes)",
                      replayer.framesRun(), cl.replay, cl.record, recorder.bytes()));
  // A mismatch still leaves a complete new file; the exit code reports that the old digests no
  // longer hold.
  return same ? 0 : replayReport(cl, recording, replayer.result());
}

}  // namespace

bool loadRecording(const std::string& path, Recording& out) {
  std::string error;
  out = Recording::read(path, error);
  if (error.empty()) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

int recordGame(engine::Runtime& runtime, const CommandLine& cl, bool window) {
  WindowOptions o = windowOptions();
  Recorder recorder(runtime);
  std::string error;
  // The snapshot is taken before the scene loads, so settings changed by loading are not part of
  // the start state.
  const RecordingStart start =
      Recorder::startState(runtime, std::random_device{}(), o.width, o.height);
  if (!recorder.open(cl.record, start, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Loaded after `open` has seeded the generator and set the clock, the order `replayGame` keeps
  // with `prepare`; random draws made while loading then repeat.
  runtime.loadScene(0);
  int code = 0;
  std::uint64_t frames = 0;
  if (window) {
    // The title bar says the game is being recorded, and where to.
    o.title += " (recording into " + cl.record + ")";
    // A frame count wins over a duration. A duration is converted at the full frame rate and
    // rounded down: at 60 frames a second, 2.5 seconds become 150 frames.
    if (cl.frames)
      o.frameLimit = *cl.frames;
    else if (cl.seconds)
      o.frameLimit = static_cast<std::uint64_t>(*cl.seconds * o.maxFps);
    o.eventTap = [&recorder](const SDL_Event& e) {
      recorder.event(e);
      // False leaves the event to the window as well; the replays return true to keep input away
      // from the game.
      return false;
    };
    // The window's size as the window uses it: it measures the pointer in the size it read
    // when it last drew, which it does right after each frame.
    auto size = [&recorder] {
      int w = 0, h = 0;
      if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &w, &h);
      // Without a current window both stay 0, and no size is written.
      if (w > 0 && h > 0) recorder.windowSize(w, h);
    };
    o.beforeFrame = [&recorder, size](float& step) {
      // Before the first frame no `afterFrame` has run yet, so the real size is read here and
      // lands among the events of frame 1.
      if (recorder.framesWritten() == 0) size();
      recorder.beforeFrame(step);
    };
    o.afterFrame = [&recorder, &frames, size] {
      // The frame is closed before the size is read, so a change of size is stored with the next
      // frame, the first one to see it.
      recorder.afterFrame();
      size();
      ++frames;
    };
    o.beforeQuit = [&recorder] { recorder.lastFrame(); };
    code = runWindow(runtime, o);
  } else {
    engine::log("robots: running headless");
    ReplayedWindow input(runtime, o.width, o.height);
    std::optional<double> seconds = cl.seconds;
    // The default duration applies only when neither limit was given; when both were, whichever is
    // reached first ends the loop.
    if (!seconds && !cl.frames) seconds = HeadlessRunner::kDefaultSeconds;
    const double startTime = runtime.unscaledTime();
    while (!HeadlessRunner::stopRequested() && !runtime.quitRequested()) {
      if (cl.frames && frames >= *cl.frames) break;
      // The small tolerance absorbs rounding in the summed steps, which could otherwise end just
      // short of the limit and cost one frame more.
      if (seconds && runtime.unscaledTime() - startTime >= *seconds - 1e-6) break;
      recorder.beforeFrame(HeadlessRunner::kFrameStep);
      // No events are fed in, but the advert layer is still updated after each frame, as it is in
      // a replay.
      input.runFrame(HeadlessRunner::kFrameStep);
      recorder.afterFrame();
      ++frames;
    }
    recorder.lastFrame();
    runtime.applicationQuit();
  }
  if (!recorder.finish()) {
    std::fprintf(stderr, "robots: writing the recording '%s' failed (is the disk full?)\n",
                 cl.record.c_str());
    return 2;
  }
  say(cl, fmt::format("robots: recorded {} frames into '{}' ({} bytes)", frames, cl.record,
                      recorder.bytes()));
  return code;
}

int replayGame(engine::Runtime& runtime, const CommandLine& cl, const Recording& recording,
               bool display) {
  Replayer replayer(runtime, recording);
  replayer.prepare();
  runtime.loadScene(0);
  WindowOptions o = windowOptions();

  if (!cl.screenshot.empty()) {
    // Every frame before the pictured one headless, the pictured one in the window.
    const std::uint64_t frame = std::max<std::uint64_t>(cl.frames.value_or(1), 1);
    if (frame > replayer.frameCount()) {
      std::fprintf(stderr, "robots: the recording '%s' has %llu frames; there is no frame %llu\n",
                   cl.replay.c_str(), static_cast<unsigned long long>(replayer.frameCount()),
                   static_cast<unsigned long long>(frame));
      return 2;
    }
    // For frame 300 this runs 299 frames, and the window's callbacks replay the 300th.
    bool same = replayer.run(frame - 1);
    if (!display) chooseVideoDriver(true);
    o.offscreen = !display;
    o.screenshotPath = cl.screenshot;
    o.screenshotFrames = 1;
    o.eventTap = [](const SDL_Event& e) {
      RecordedEvent ignored;
      // Keeps out resizes too, unlike the replay at the recorded pace.
      return ReplayedWindow::fromSdl(e, ignored);
    };
    o.beforeFrame = [&](float& step) { same = same && replayer.beginFrame(step); };
    o.afterFrame = [&] { same = same && replayer.endFrame(); };
    const int code = runWindow(runtime, o);
    if (code != 0) return code;
    say(cl, fmt::format("robots: wrote '{}' at frame {} of '{}'", cl.screenshot, frame, cl.replay));
    return replayReport(cl, recording, replayer.result());
  }

  if (cl.untilFrame) {
    if (!display) {
      std::fprintf(stderr, "robots: --until-frame opens the window, and there is no display\n");
      return 2;
    }
    const bool same = replayer.run(*cl.untilFrame);
    const int code = replayReport(cl, recording, replayer.result());
    // On a mismatch the window does not open, since play would go on from a state the recording
    // never had.
    if (!same) return code;
    engine::log(fmt::format("robots: playing on from frame {}", replayer.framesRun()));
    o.title += fmt::format(" (playing on from frame {} of {})", replayer.framesRun(), cl.replay);
    // No event tap is set here, so from now on the player's input reaches the game.
    return runWindow(runtime, o);
  }

  const std::uint64_t last = cl.frames.value_or(replayer.frameCount());
  if (!cl.record.empty()) return rerecord(runtime, cl, recording, replayer, last);
  if (cl.headless || !display) {
    if (!cl.headless) engine::log("robots: no display; replaying headless");
    // The return value can be dropped: `replayReport` reads the mismatch from the result.
    replayer.run(last);
    runtime.applicationQuit();
    return replayReport(cl, recording, replayer.result());
  }

  // In the window at the recorded pace; the player's own input is left out.
  o.title += " (replay of " + cl.replay + ")";
  bool going = true;
  o.eventTap = [](const SDL_Event& e) {
    RecordedEvent recorded;
    // Resizes of the real window pass through so that it can follow its own size; the recorded
    // ones go to the replayer's viewport.
    return ReplayedWindow::fromSdl(e, recorded) && recorded.kind != RecordedEvent::Kind::Resize;
  };
  o.beforeFrame = [&](float& step) {
    if (!replayer.beginFrame(step)) going = false;
  };
  // Turns false on a mismatch or once frame `last` has run, and `stopRequested` then ends the
  // window's loop.
  o.afterFrame = [&] { going = going && replayer.endFrame() && replayer.framesRun() < last; };
  o.stopRequested = [&going] { return !going || HeadlessRunner::stopRequested(); };
  const int code = runWindow(runtime, o);
  if (code != 0) return code;
  return replayReport(cl, recording, replayer.result());
}

}  // namespace app
