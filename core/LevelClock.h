#pragma once
// The countdown clock of the level timers: the game manager's story-mode timer and the
// transformation controller's death-match and helicopter-attack clocks show the time left the
// same way, as whole minutes and the seconds beyond them, written "m:ss".

#include <string>

namespace game {

/// Minutes and seconds of a time left, and their "m:ss" text.
struct LevelClock {
  /// The clock for `left` seconds: minutes floor(`left` / 60); seconds the whole part of the
  /// remainder, which keeps the sign of `left` (so a clock past zero reads 0 and negative
  /// seconds, never 0:00).
  static LevelClock of(float left);

  /// Minutes without leading zeros, ":", seconds as at least two digits: 125 s reads "2:05".
  std::string text() const;

  int minutes = 0;
  int seconds = 0;
};

}  // namespace game
