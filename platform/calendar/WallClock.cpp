/*
 * Puts the device's local time, a simulated time or a timestamp text on one scale: local civil
 * seconds since 1970-01-01. The device's time and parsed texts go through the same date-to-day
 * conversion, so their results compare directly. While a simulated value is held, it replaces the
 * device's time in each reading.
 */
#include "platform/calendar/WallClock.h"

#include <cmath>
#include <ctime>

namespace platform {

WallClock& WallClock::get() {
  static WallClock clock;
  return clock;
}

std::int64_t WallClock::daysFromCivil(int year, int month, int day) {
  // Days from civil: shift the year to start in March, so the leap day ends the year.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  // Subtracting 399 from a negative year makes the truncating division round down, so year -1
  // falls in era -1 and yearOfEra stays within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era is 400 years, or 146097 days. The last term puts 1970-01-01 at 0: era 4 gives 584388
  // and dayOfEra is 135080.
  return era * 146097 + dayOfEra - 719468;
}

std::int64_t WallClock::now() const {
  if (simulated_) return *simulated_;
  const std::time_t real = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&real, &local)) return static_cast<std::int64_t>(real);
  return daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * kDay +
         std::int64_t{local.tm_hour} * 3600 + std::int64_t{local.tm_min} * 60 + local.tm_sec;
}

std::int64_t WallClock::today() const {
  const std::int64_t t = now();
  // Rounds down before 1970 too: second -1 gives day -1, where plain division would give 0.
  return t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay);
}

void WallClock::advance(double seconds) {
  if (!std::isfinite(seconds)) return;
  // Reading now() first freezes a real clock at this moment; fractions round to the nearest
  // second.
  simulated_ = now() + static_cast<std::int64_t>(std::llround(seconds));
}

std::optional<std::int64_t> WallClock::parse(std::string_view s) {
  if (s.size() != 19) return std::nullopt;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
    if (want == '0' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != want) return std::nullopt;
  }
  auto num = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  const int year = num(0, 4), month = num(5, 2), day = num(8, 2);
  const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  // The day must exist in its month: the next month's first day lies after it.
  const std::int64_t days = daysFromCivil(year, month, day);
  const std::int64_t nextMonth =
      month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1);
  if (days >= nextMonth) return std::nullopt;
  return days * kDay + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
}

}  // namespace platform
