/*
 * Works out from two stored numbers, the last claimed day and its date, which reward day is open,
 * and shows that on the tiles. openOn and progress hold the whole rule; claimableDay, stateOf and
 * Claim derive their answers from them, so they agree for a given date. A tile's click arrives
 * through collect, and Claim stores, redraws, pays and then runs the tile's event, in that order.
 */
#include "platform/calendar/DailyCalendar.h"

#include <climits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/settings/Settings.h"
#include "platform/calendar/DailyRewardTile.h"
#include "platform/calendar/WallClock.h"

namespace platform {

namespace {
constexpr const char* kLastClaimedDay = "lastClaimedDay";
constexpr const char* kLastClaimDate = "lastClaimDate";
}  // namespace

int DailyCalendar::storedInt(const char* name) const {
  return runtime().settings().getInt(key(name), 0);
}

int DailyCalendar::storedLastClaimedDay() const {
  const int day = storedInt(kLastClaimedDay);
  // A value outside the week (a damaged entry) counts as nothing claimed.
  return day >= 0 && day <= kDays ? day : 0;
}

// The comparison is strict: after a claim on date 20000, both 20000 and 19999 are closed and 20001
// is open.
bool DailyCalendar::openOn(std::int64_t today) const {
  return storedLastClaimedDay() == 0 || today > storedInt(kLastClaimDate);
}

// The new week is derived, not stored: with day 7 claimed on date 20000 this gives 7 on that date
// and 0 from 20001 on, while the entry stays 7 until the next claim writes 1.
int DailyCalendar::progress(std::int64_t today) const {
  const int last = storedLastClaimedDay();
  return last == kDays && openOn(today) ? 0 : last;
}

int DailyCalendar::claimableDay() const {
  const std::int64_t today = WallClock::get().today();
  return openOn(today) ? progress(today) + 1 : 0;
}

int DailyCalendar::lastClaimedDay() const {
  return progress(WallClock::get().today());
}

// With day 3 claimed last and a claim open, days 1 to 3 are Claimed, 4 is Available and 5 to 7 are
// Locked; on the claim date itself 4 is Locked too. Numbers outside the week come out Locked.
DayState DailyCalendar::stateOf(int day) const {
  const std::int64_t today = WallClock::get().today();
  if (day >= 1 && day <= progress(today)) return DayState::Claimed;
  if (openOn(today) && day == progress(today) + 1) return DayState::Available;
  return DayState::Locked;
}

int DailyCalendar::Claim() {
  const std::int64_t today = WallClock::get().today();
  if (!openOn(today)) {
    engine::log("DailyCalendar: nothing to claim today; the next day opens tomorrow");
    return 0;
  }
  const int day = progress(today) + 1;
  engine::Settings& settings = runtime().settings();
  // Both entries are written before the payment runs, so a Claim called from inside onDayClaimed
  // finds the date used and returns 0.
  settings.setInt(key(kLastClaimedDay), day);
  settings.setInt(key(kLastClaimDate), static_cast<int>(today));
  engine::log("DailyCalendar: day " + std::to_string(day) + " claimed");
  Redraw();
  // A handle: the payment may close the panel or leave the scene.
  engine::Handle<DailyCalendar> self = this;
  onDayClaimed(day);
  // Once the calendar is gone no member may be touched; day is a local and can still be returned.
  if (!self) return day;
  if (DailyRewardTile* tile = tileOf(day)) tile->runClaimEvent();
  return day;
}

void DailyCalendar::collect(int day) {
  // The lower bound matters because claimableDay returns 0 when nothing is open, which a tile
  // numbered 0 would otherwise match.
  if (day >= 1 && day == claimableDay())
    Claim();
  else
    onDayNotAvailable(day);
}

void DailyCalendar::Redraw() {
  Drawn& drawn = *drawn_;
  drawn.date = WallClock::get().today();
  drawn.tiles.clear();
  gameObject().getComponentsInChildren<DailyRewardTile>(drawn.tiles, true);
  for (DailyRewardTile* tile : drawn.tiles) {
    const int day = tile->day;
    const bool inWeek = day >= 1 && day <= kDays;
    // A day beyond the configured entries gets no reward: with five entries, day 5 reads
    // rewards[4] and day 6 passes null.
    const DailyReward* reward =
        inWeek && static_cast<std::size_t>(day) <= rewards.size() ? &rewards[day - 1] : nullptr;
    tile->show(inWeek ? stateOf(day) : DayState::Locked, reward);
  }
}

// Looks through the list gathered by the last Redraw; if two tiles share a day, the first one
// found is returned.
DailyRewardTile* DailyCalendar::tileOf(int day) {
  for (DailyRewardTile* tile : drawn_->tiles)
    if (tile->day == day) return tile;
  return nullptr;
}

void DailyCalendar::onEnable() {
  Redraw();
}

void DailyCalendar::onFirstFrame() {
  Redraw();
}

void DailyCalendar::onFrame() {
  // Tests for any difference, not just a later date, so a clock moved back redraws the tiles as
  // well.
  if (WallClock::get().today() != drawn_->date) Redraw();
}

void DailyCalendar::onDayClaimed(int /*day*/) {}

void DailyCalendar::onDayNotAvailable(int day) {
  engine::log("DailyCalendar: day " + std::to_string(day) + " is not available");
}

void DailyReward::registerType(engine::TypeBuilder<DailyReward>& t) {
  t.field("type", &DailyReward::type);
  t.field("value", &DailyReward::value);
  t.field("description", &DailyReward::description);
}

void DailyCalendar::registerType(engine::TypeBuilder<DailyCalendar>& t) {
  t.field("rewards", &DailyCalendar::rewards);
  t.field("storageKey", &DailyCalendar::storageKey);
  t.readOnly("claimableDay", &DailyCalendar::claimableDay);
  t.readOnly("lastClaimedDay", &DailyCalendar::lastClaimedDay);
  t.operation("Claim", &DailyCalendar::Claim);
  t.operation("Redraw", &DailyCalendar::Redraw);
}

}  // namespace platform
