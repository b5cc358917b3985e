// The game's side of the calendar: each claimed day pays its amount once (through the clamp
// where the table says so), a tap on a day that is not available opens the menu's notice, and
// without a menu that tap only logs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/DailyRewards.h"
#include "platform/calendar/DailyRewardTile.h"
#include "platform/calendar/WallClock.h"
#include "tests/frontend/CanvasMenuFixture.h"

namespace game {
namespace {

using testing_menu::CanvasMenuFixture;

class DailyRewardsTest : public CanvasMenuFixture {
 protected:
  void SetUp() override {
    CanvasMenuFixture::SetUp();
    clock.set(*platform::WallClock::parse("2026-12-24T09:00:00"));
    engine::GameObject& panel = rt.createObject("Calendar");
    panel.setActive(false);
    calendar = &panel.addComponent<DailyRewards>();
    engine::GameObject& t = rt.createObject("Tile2", &panel);
    tile = &t.addComponent<platform::DailyRewardTile>();
    tile->day = 2;
    panel.setActive(true);
  }
  void TearDown() override {
    clock.reset();
    CanvasMenuFixture::TearDown();
  }

  platform::WallClock& clock = platform::WallClock::get();
  DailyRewards* calendar = nullptr;
  platform::DailyRewardTile* tile = nullptr;
};

TEST_F(DailyRewardsTest, EachClaimedDayPaysItsAmountOnce) {
  startMenu();
  const int amounts[] = {100, 600, 1000, 2000, 3000, 4000, 6000};
  int expected = 0;
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    ASSERT_EQ(calendar->Claim(), day);
    expected += amounts[day - 1];
    EXPECT_EQ(cash(), expected);
    EXPECT_EQ(dialogCash->text(), std::to_string(expected));
    EXPECT_EQ(calendar->Claim(), 0);  // not twice on one date
    EXPECT_EQ(cash(), expected);
    clock.advance(platform::WallClock::kDay);
  }
  EXPECT_EQ(DailyRewards::instance.get(), calendar);
}

TEST_F(DailyRewardsTest, ClampedHalvesRaiseANegativeBalanceFirstAndDayOneDoesNot) {
  startMenu();
  setCash(-500);
  calendar->Day2();  // clamp(-500 + 300) = 0, then + 300
  EXPECT_EQ(cash(), 300);
  setCash(-500);
  calendar->Day1();  // a plain add only
  EXPECT_EQ(cash(), -400);
}

TEST_F(DailyRewardsTest, ATapOnADayNotAvailableOpensTheMenusNoticeAndClaimsNothing) {
  startMenu();
  tile->Collect();  // day 2 while day 1 is claimable
  EXPECT_TRUE(menu->popup->activeSelf());
  EXPECT_EQ(calendar->lastClaimedDay(), 0);
  EXPECT_EQ(cash(), 0);

  // Without a menu the tap is logged once and nothing breaks.
  menu->popup->setActive(false);
  rt.destroy(canvas);
  frames(1);
  tile->Collect();
  tile->Collect();
  EXPECT_EQ(engine::Log::get().count("DailyRewards: no CanvasMenu"), 1u);
}

}  // namespace
}  // namespace game
