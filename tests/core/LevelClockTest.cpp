// The level clock: minutes and seconds of a time left, on both sides of whole minutes and of
// zero, and the "m:ss" text.
#include <gtest/gtest.h>

#include "core/LevelClock.h"

namespace game {
namespace {

TEST(LevelClock, SplitsTheTimeLeftAndWritesMinutesColonTwoDigitSeconds) {
  const struct {
    float left;
    int minutes, seconds;
    const char* text;
  } cases[] = {
      {125, 2, 5, "2:05"},
      {60, 1, 0, "1:00"},
      {59.9f, 0, 59, "0:59"},
      {9.9f, 0, 9, "0:09"},
      {0.4f, 0, 0, "0:00"},
      {0, 0, 0, "0:00"},
      {600, 10, 0, "10:00"},
      {6000.5f, 100, 0, "100:00"},
      // Past zero the minutes floor to -1 and the seconds keep the sign of the time left, so a
      // clock that ran over never reads 0:00 again.
      {-0.5f, -1, -1, "-1:-1"},
      {-3, -1, -3, "-1:-3"},
      {-61, -2, -1, "-2:-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    const LevelClock clock = LevelClock::of(c.left);
    EXPECT_EQ(clock.minutes, c.minutes);
    EXPECT_EQ(clock.seconds, c.seconds);
    EXPECT_EQ(clock.text(), c.text);
  }
}

}  // namespace
}  // namespace game
