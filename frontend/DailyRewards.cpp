/*
 * Turns a claimed calendar day into cash. The calendar base class reports the day to onDayClaimed,
 * which picks the matching day operation, and that passes two amounts to credit. A day that cannot
 * be claimed goes to onDayNotAvailable instead, which needs the published CanvasMenu.
 */
#include "frontend/DailyRewards.h"

#include <string>

#include "core/AdsManager.h"
#include "core/GameConfiguration.h"
#include "core/MainMenuPopUp.h"
#include "engine/Log.h"
#include "frontend/CanvasMenu.h"

namespace game {

void DailyRewards::onCreate() {
  instance = this;
}

// The two amounts are separate additions, not alternatives: Day3 passes 500 and 500 and so pays
// 1000, while Day1 passes 0 first and pays only the plain 100. The label is refreshed last so that
// it follows both.
void DailyRewards::credit(int clamped, int plain) {
  if (clamped != 0)
    GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameCashKey, clamped);
  AdsManager::creditCash(plain);
  if (MainMenuPopUp* dialog = MainMenuPopUp::instance.get()) dialog->UpdateText();
}

void DailyRewards::Day1() {
  credit(0, 100);
}
void DailyRewards::Day2() {
  credit(300, 300);
}
void DailyRewards::Day3() {
  credit(500, 500);
}
void DailyRewards::Day4() {
  credit(1000, 1000);
}
void DailyRewards::Day5() {
  credit(1500, 1500);
}
void DailyRewards::Day6() {
  credit(2000, 2000);
}
void DailyRewards::Day7() {
  credit(3000, 3000);
}

void DailyRewards::onDayClaimed(int day) {
  switch (day) {
    case 1:
      Day1();
      break;
    case 2:
      Day2();
      break;
    case 3:
      Day3();
      break;
    case 4:
      Day4();
      break;
    case 5:
      Day5();
      break;
    case 6:
      Day6();
      break;
    case 7:
      Day7();
      break;
    // A day outside 1 to 7 pays nothing and logs nothing.
    default:
      break;
  }
}

void DailyRewards::onDayNotAvailable(int day) {
  CanvasMenu* menu = CanvasMenu::instance.get();
  if (!menu) {
    steps_.logOnce(":CanvasMenu",
                   "no CanvasMenu; the notice for day " + std::to_string(day) + " is not shown");
    return;
  }
  steps_.setActive(*menu, &CanvasMenu::popup, true);
}

void DailyRewards::registerType(engine::TypeBuilder<DailyRewards>& t) {
  t.base<platform::DailyCalendar>();
  t.staticField("instance", &DailyRewards::instance);
  t.published(&DailyRewards::instance);
  t.operation("Day1", &DailyRewards::Day1);
  t.operation("Day2", &DailyRewards::Day2);
  t.operation("Day3", &DailyRewards::Day3);
  t.operation("Day4", &DailyRewards::Day4);
  t.operation("Day5", &DailyRewards::Day5);
  t.operation("Day6", &DailyRewards::Day6);
  t.operation("Day7", &DailyRewards::Day7);
}

}  // namespace game
