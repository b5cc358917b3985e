#pragma once
// The built-in demo: plays a short game headless as a player would and says what happens in
// plain lines ("demo: main menu", "demo: the robot turns into a car", ...). The `robots`
// executable runs it for `--demo`, and for a plain run where there is no display.
//
// It boots the game, waits for the main menu, goes through Play and the garage to the mode panel,
// chooses story mode and level 1 through the menu's buttons, and in the gameplay scene walks the
// robot, transforms it into a car and back, fights the level's enemies and reports the result.
// Buttons are pressed through `engine::clickAsPlayer` (the scenario driver's `click`); the game's
// state is read and its operations called through the type registry (scenario-driver snippets),
// so the demo needs no game header.
//
// Bounds: at most `kGameSeconds` of game time, at a fixed frame step, fast-forwarded (no
// pacing). A step whose content is missing prints a line saying so and the demo goes on; the
// exit code is 1 only when the game itself does not run (it does not boot, the main menu or
// the gameplay scene never opens). Full-screen adverts are closed a second after they come up.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/ScenarioDriver.h"
#include "engine/Runtime.h"

namespace app {

/// Plays the built-in demo against one runtime.
class Demo {
 public:
  /// Most game time the demo plays, in seconds of unscaled time.
  static constexpr double kGameSeconds = 30;
  /// Real seconds a full-screen advert stays up before the demo closes it.
  static constexpr double kAdvertSeconds = 1;
  /// Most enemies the demo fights before it looks at the result.
  static constexpr int kMaxEnemies = 6;
  /// Seed of the game's random numbers, so every demo plays the same.
  static constexpr unsigned kSeed = 7;

  /// Plays against `runtime`, whose catalogue, settings and registry the caller has set up;
  /// lines go to `out`.
  Demo(engine::Runtime& runtime, std::FILE* out);

  /// Runs one frame of the given step; by default `Runtime::runFrame`.
  void setFrameRunner(std::function<void(float)> runFrame);
  /// Asked before every frame; true stops the demo (a signal).
  void setStopCheck(std::function<bool()> stop);

  /// Plays the demo; returns the exit code (0, or 1 when the game did not run).
  int run();

 private:
  /// Why a step could not be done, as the game or the driver says it.
  using Why = std::string;

  void say(const std::string& line);
  /// Runs scenario lines; returns why they failed, or nothing.
  std::optional<Why> script(const std::string& text);
  /// Presses the button a chain names, as a player does; returns why it could not.
  std::optional<Why> press(const std::string& chain);
  /// The value of a chain now, or nothing.
  std::optional<engine::Value> read(const std::string& chain);
  /// The chain's value as an int (ints and floats), or nothing.
  std::optional<int> readInt(const std::string& chain);
  /// True when the chain reads `true` (or a live object that is active in the hierarchy).
  bool holds(const std::string& chain);
  /// Runs frames until `done` answers true or `seconds` (and the demo's time) are used up.
  bool waitUntil(const std::function<bool()>& done, double seconds);
  /// Turns the robot on foot about the vertical to face `enemy` (a component of it).
  void faceEnemy(engine::Object* enemy);
  /// Runs frames for `seconds` (within the demo's time).
  void play(double seconds);
  /// Runs one frame; a full-screen advert (which suspends the game) is closed after
  /// `kAdvertSeconds`, as a player would.
  void step();
  /// Game time the demo has left.
  double timeLeft() const;
  /// True when the demo must stop now (time used up, a signal); said once.
  bool outOfTime();

  bool boot();
  /// From the main menu through the garage to the mode panel, with the menu's buttons.
  void openModePanel();
  void chooseStoryMode();
  bool enterLevel();
  void readBriefing();
  void walk();
  void transformToCarAndBack();
  void fight();
  void result();

  engine::Runtime& runtime_;
  std::FILE* out_;
  ScenarioDriver driver_;
  std::function<void(float)> runFrame_;
  std::function<bool()> stop_;
  double start_ = 0;
  bool outOfTimeSaid_ = false;
  double advertShownFor_ = 0;
};

}  // namespace app
