/*
 * Splits a float count of seconds into whole minutes and seconds: 125.9 gives 2 and 5, printed as
 * "2:05".
 */
#include "core/LevelClock.h"

#include <cmath>
#include <cstdio>

namespace game {

LevelClock LevelClock::of(float left) {
  return {.minutes = static_cast<int>(std::floor(left / 60.0f)),
          .seconds = static_cast<int>(std::floor(std::fmod(left, 60.0f)))};
}

std::string LevelClock::text() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, seconds);
  return buffer;
}

}  // namespace game
