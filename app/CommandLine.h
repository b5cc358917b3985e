#pragma once
// The flags of the `robots` executable, parsed and checked. main() parses once at start-up;
// tests parse argument lists directly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the command line asks for.
struct CommandLine {
  /// `--headless`: no window, fixed frame step.
  bool headless = false;
  /// `--demo`: play the built-in demo headless (also what a plain run does without a display).
  bool demo = false;
  /// `--scenario-prelude FILE` (repeatable): scripts run headless, in order, before the window
  /// opens (to bring the game to the scene and state a screenshot shows); the window then goes
  /// on from there.
  std::vector<std::string> preludes;
  /// `--screenshot FILE`: write a PNG of the window after `--frames` frames (default 1), then
  /// quit; without a display the window is drawn offscreen.
  std::string screenshot;
  /// `--record FILE`: record the game as it is played into FILE.
  std::string record;
  /// `--replay FILE`: replay a recording (in the window, or headless with `--headless`).
  std::string replay;
  /// `--until-frame N`: replay up to frame N, then open the window on that state.
  std::optional<std::uint64_t> untilFrame;
  /// `--help`.
  bool help = false;
  /// `--check-content [DIR]`: load and check every scene, prefab, asset and platform file of
  /// the content folder (DIR, else `content`), list every problem, and exit 0 or 2.
  bool checkContent = false;
  /// `--scenario FILE`: the script to run; empty for a plain run.
  std::string scenario;
  /// `--seconds S`: run that long (unscaled time), then quit cleanly.
  std::optional<double> seconds;
  /// `--frames N`: run that many frames, then quit cleanly.
  std::optional<std::uint64_t> frames;
  /// `--settings PATH`: the stored-settings file. Without it a plain run uses the default file
  /// and a scenario, a prelude or the demo an in-memory store.
  std::optional<std::string> settings;
  /// `--log PATH`: the engine log goes to this file instead of stderr.
  std::string log;
  /// `--content DIR`: the content folder.
  std::string content;
  /// Why the arguments were refused; empty when they are usable.
  std::string error;

  /// True when the arguments are usable.
  bool ok() const { return error.empty(); }

  /// Parses `argv[1..argc)`; `defaultContent` is the content folder without `--content`. Flags
  /// take their value as the next argument or after `=`.
  static CommandLine parse(int argc, const char* const* argv, std::string defaultContent);
  /// The `--help` text.
  static std::string usage();
};

}  // namespace app
