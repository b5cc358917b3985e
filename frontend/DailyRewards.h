#pragma once
// The game's side of the daily-reward calendar, on the bonus panel: the calendar's claim rule,
// storage and tiles come from `platform::DailyCalendar`; this class pays each claimed day with
// its day operation (`Day1`..`Day7`, credited to the cash balance) and answers a tap on a tile
// whose day is not available by opening the menu's notice panel (`CanvasMenu::popup`).
// Scenario scripts and buttons reach it as `DailyRewards`.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/calendar/DailyCalendar.h"

namespace game {

/// The calendar panel: seven days of cash, one claim per calendar date.
class DailyRewards : public platform::DailyCalendar {
 public:
  /// Registers the day operations on top of the calendar's fields and operations.
  static void registerType(engine::TypeBuilder<DailyRewards>& t);

  /// A calendar panel whose tiles content sets.
  DailyRewards() = default;
  /// Copies the configuration.
  DailyRewards(const DailyRewards& other) = default;
  /// The live calendar panel, published when its object is created.
  static inline engine::Handle<DailyRewards> instance;

  /// Credits 100.
  void Day1();
  /// Credits 600 (add-and-clamp of 300, then plain add of 300).
  void Day2();
  /// Credits 1000 (halves of 500).
  void Day3();
  /// Credits 2000 (halves of 1000).
  void Day4();
  /// Credits 3000 (halves of 1500).
  void Day5();
  /// Credits 4000 (halves of 2000).
  void Day6();
  /// Credits 6000 (halves of 3000).
  void Day7();

 protected:
  /// Publishes the panel.
  void onCreate() override;
  /// Runs the claimed day's operation.
  void onDayClaimed(int day) override;
  /// Opens the menu's notice panel.
  void onDayNotAvailable(int day) override;

 private:
  /// Add-and-clamp of `clamped` (when not 0), then plain add of `plain`, then the dialog's cash
  /// label refreshed.
  static void credit(int clamped, int plain);

  SceneSteps steps_{"DailyRewards"};
};

}  // namespace game
