#pragma once
// The wall clock that date-based components (the daily-reward calendar) read: the device's local
// time, or a simulated time that scenario scripts set and advance (`clock set`, `clock advance`)
// and tests fix. Times are local civil times counted in seconds from 1970-01-01T00:00:00 as if
// that local time were UTC, so a calendar day is simply `seconds / 86400` and a simulated time
// written as "2026-12-24T09:00:00" means that date on the device's calendar whatever its zone.
// A simulated clock stands still until it is advanced or set again; `reset` returns to the
// device's clock.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// Local wall-clock time, real or simulated (process-wide).
class WallClock {
 public:
  /// Seconds in one calendar day.
  static constexpr std::int64_t kDay = 86400;

  /// The one clock of the process.
  static WallClock& get();

  WallClock(const WallClock&) = delete;
  WallClock& operator=(const WallClock&) = delete;

  /// Local civil time in seconds since 1970-01-01T00:00:00 (see the header comment).
  std::int64_t now() const;
  /// The local calendar day: days since 1970-01-01 (negative before it).
  std::int64_t today() const;
  /// True while a simulated time is in force.
  bool simulated() const { return simulated_.has_value(); }

  /// Fixes the clock at local time `seconds` (see `now`).
  void set(std::int64_t seconds) { simulated_ = seconds; }
  /// Moves the clock by `seconds` (negative: backwards); a real clock becomes a simulated one
  /// starting from the current real time.
  void advance(double seconds);
  /// Back to the device's clock.
  void reset() { simulated_.reset(); }

  /// "YYYY-MM-DDTHH:MM:SS" as local seconds, or nothing when the text is not such a time.
  static std::optional<std::int64_t> parse(std::string_view text);
  /// Days since 1970-01-01 of a proleptic Gregorian date.
  static std::int64_t daysFromCivil(int year, int month, int day);

 private:
  WallClock() = default;

  std::optional<std::int64_t> simulated_;
};

}  // namespace platform
