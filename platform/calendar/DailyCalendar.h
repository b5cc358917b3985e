#pragma once
// The daily-reward calendar: seven reward days claimed one per calendar day, in order, with the
// panel of day tiles that shows them (`DailyRewardTile`, the calendar object's descendants). The
// game puts a behaviour derived from it on its bonus panel and pays the rewards in
// `onDayClaimed`; scenario scripts read `claimableDay` and `lastClaimedDay` and call `Claim()`.
//
// The claim rule, by the local calendar date of the wall clock (`WallClock`):
//  - Nothing claimed yet: day 1 is claimable.
//  - After a claim on date D of day k, the next claim is day k + 1, claimable on any date after
//    D; a missed date loses nothing (the next day waits, what was claimed stays claimed). After
//    day 7 the following date starts a new week at day 1 with every tile unclaimed again.
//  - So at most one claim per calendar date. A clock moved back to D or earlier offers nothing,
//    because only a date after the stored claim date opens the next day: a day is never claimed
//    twice by turning the clock back.
// Stored entries (plain ints, under `storageKey`): "<storageKey>_lastClaimedDay" (0..7) and
// "<storageKey>_lastClaimDate" (days since 1970-01-01 of the claim). The tiles are redrawn when
// the calendar is enabled, after each claim and whenever the date changes while it is shown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

class DailyRewardTile;

/// Kinds of a calendar reward.
enum class DailyRewardType : int { None = 0, Cash = 1, Gold = 2, Experience = 3, Other = 4 };

/// One reward entry of the calendar (scene data): its kind, value and description.
struct DailyReward {
  /// A `DailyRewardType` value.
  int type = 0;
  /// The amount, in the kind's unit.
  int value = 0;
  /// Shown on the day's tile under its day number.
  std::string description;
  /// Registers the record's fields.
  static void registerType(engine::TypeBuilder<DailyReward>& t);
};

/// Where a tile's day stands today.
enum class DayState { Locked, Available, Claimed };

/// Seven reward days, one claim per calendar date (see the header comment).
class DailyCalendar : public engine::Behaviour {
 public:
  /// Registers the fields, the read-back values and `Claim`.
  static void registerType(engine::TypeBuilder<DailyCalendar>& t);

  /// Days in one week of rewards.
  static constexpr int kDays = 7;

  /// A calendar with the default storage key.
  DailyCalendar() = default;
  /// Copies the configuration, not the drawn state.
  DailyCalendar(const DailyCalendar& other) = default;

  /// The reward entries, day 1 first.
  std::vector<DailyReward> rewards;
  /// Prefix of the stored entries.
  std::string storageKey = "DailyRewards";

  /// The day a claim now would collect (1..7), or 0 when nothing is claimable today.
  int claimableDay() const;
  /// The day claimed last in the current week (0..7); 0 once a new week has begun.
  int lastClaimedDay() const;
  /// The stored day claimed last (0..7), as stored.
  int storedLastClaimedDay() const;
  /// How day `day` (1..7) stands today.
  DayState stateOf(int day) const;
  /// Claims the claimable day: stores it with today's date, redraws the tiles, pays it
  /// (`onDayClaimed`) and runs its tile's claim event. Returns the day, or 0 (logged) when
  /// nothing is claimable today.
  int Claim();
  /// A tile's collect action: claims when `day` is the claimable day, else `onDayNotAvailable`.
  void collect(int day);
  /// Shows every tile's day as it stands today.
  void Redraw();

 protected:
  /// Redraws.
  void onEnable() override;
  /// Redraws (tiles added after the calendar was enabled are drawn too).
  void onFirstFrame() override;
  /// Redraws when the date has changed since the last drawing.
  void onFrame() override;
  /// Runs after day `day` was claimed and stored, before its tile's event. Default: nothing.
  virtual void onDayClaimed(int day);
  /// Runs when a tile of a day that is not claimable now is collected. Default: logs.
  virtual void onDayNotAvailable(int day);

 private:
  std::string key(const char* name) const { return storageKey + "_" + name; }
  int storedInt(const char* name) const;
  /// Days claimed in the current week: the stored day, or 0 once a new week has begun.
  int progress(std::int64_t today) const;
  bool openOn(std::int64_t today) const;
  DailyRewardTile* tileOf(int day);

  struct Drawn {
    std::int64_t date = INT64_MIN;
    std::vector<DailyRewardTile*> tiles;
  };
  engine::NotCopied<Drawn> drawn_;
};

}  // namespace platform
