#pragma once
// What `robots --record` and `robots --replay` do once the runtime, its content and the outside
// services are set up: record a game in the window or headless, or replay a recording headless,
// in the window, up to a frame before the window opens, or to a screenshot of one frame. Each
// ends with one line saying what it did; a recording that cannot be replayed is refused before
// anything runs (`loadRecording`).

#include <string>

#include "app/CommandLine.h"
#include "app/replay/Recording.h"

namespace engine {
class Runtime;
}

namespace app {

/// Reads the recording of `cl.replay` into `out`; on failure prints the reason and returns false.
bool loadRecording(const std::string& path, Recording& out);

/// Records the game into `cl.record`: in the window when `window`, else headless. Returns the
/// exit code (2 when the file cannot be written).
int recordGame(engine::Runtime& runtime, const CommandLine& cl, bool window);

/// Replays `recording` (read from `cl.replay`) as `cl` asks; `display` says whether a window can
/// open on a screen. Returns 0 when every digest matched, 1 when one differed, 2 when the
/// window it needs cannot open.
int replayGame(engine::Runtime& runtime, const CommandLine& cl, const Recording& recording,
               bool display);

}  // namespace app
