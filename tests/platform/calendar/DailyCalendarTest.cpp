// The daily-reward calendar: the claim rule by calendar date (one claim a date, the next day on
// any later date, nothing lost over missed dates, a new week after day 7, nothing gained by
// turning the clock back), the tiles' looks and collect action, the claim event, the stored
// claim surviving a restart, and the wall clock's time format.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/PlatformCommands.h"
#include "platform/PlatformTypes.h"
#include "platform/calendar/DailyCalendar.h"
#include "platform/calendar/DailyRewardTile.h"
#include "platform/calendar/WallClock.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60;

void setClock(const char* text) {
  const std::optional<std::int64_t> t = WallClock::parse(text);
  ASSERT_TRUE(t) << text;
  WallClock::get().set(*t);
}

/// A calendar panel with seven tiles, each with its labels, captioned button and markers.
class DailyCalendarTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::registerEngineTypes();
    registerPlatformTypes();
    engine::TypeRegistry::get().install(rt);
    engine::Log::get().startCapture();
    WallClock::get().reset();
  }
  void TearDown() override {
    WallClock::get().reset();
    engine::Log::get().stopCapture();
  }

  DailyCalendar& build() {
    // Built inactive and then shown, as content is: references are set before any hook runs.
    engine::GameObject& panel = rt.createObject("Bonus");
    panel.setActive(false);
    auto& calendar = panel.addComponent<DailyCalendar>();
    for (int day = 1; day <= DailyCalendar::kDays; ++day) {
      calendar.rewards.push_back({1, day * 100, std::to_string(day * 100) + " cash"});
      engine::GameObject& o = rt.createObject("Tile" + std::to_string(day), &panel);
      auto& tile = o.addComponent<DailyRewardTile>();
      tile.day = day;
      tile.dayText = &rt.createObject("Day", &o).addComponent<engine::Text>();
      tile.descriptionText = &rt.createObject("Amount", &o).addComponent<engine::Text>();
      engine::GameObject& b = rt.createObject("Collect", &o);
      tile.collectButton = &b.addComponent<engine::Button>();
      rt.createObject("Caption", &b).addComponent<engine::Text>();
      tile.availablePicture = &rt.createObject("Available", &o);
      tile.claimedMarker = &rt.createObject("Claimed", &o);
      tile.lockedMarker = &rt.createObject("Locked", &o);
      tiles.push_back(&tile);
    }
    panel.setActive(true);
    return calendar;
  }

  engine::Runtime rt;
  std::vector<DailyRewardTile*> tiles;
};

/// One moment of a player's calendar: the clock, what is claimable then, what a claim gets.
struct Moment {
  const char* clock;
  int claimable;
  int lastClaimedAfter;
};

TEST_F(DailyCalendarTest, OneClaimPerDateInOrderAndTheClockTurnedBackOffersNothing) {
  DailyCalendar& calendar = build();
  const Moment timeline[] = {
      {"2026-12-24T09:00:00", 1, 1},  // first ever: day 1
      {"2026-12-24T23:59:59", 0, 1},  // the same date
      {"2026-12-25T00:00:00", 2, 2},  // the next date, however soon
      {"2026-12-23T12:00:00", 0, 2},  // clock back before the claim
      {"2026-12-25T10:00:00", 0, 2},  // clock back to the claim's date
      {"2026-12-30T08:00:00", 3, 3},  // missed dates lose nothing and skip nothing
      {"2026-12-31T08:00:00", 4, 4}, {"2027-01-01T08:00:00", 5, 5},  // across the year
      {"2027-01-02T08:00:00", 6, 6}, {"2027-01-03T08:00:00", 7, 7},
      {"2027-01-03T20:00:00", 0, 7}, {"2027-01-04T08:00:00", 1, 1},  // a new week
  };
  for (const Moment& m : timeline) {
    SCOPED_TRACE(m.clock);
    setClock(m.clock);
    EXPECT_EQ(calendar.claimableDay(), m.claimable);
    EXPECT_EQ(calendar.Claim(), m.claimable);
    EXPECT_EQ(calendar.lastClaimedDay(), m.lastClaimedAfter);
    EXPECT_EQ(calendar.claimableDay(), 0);
  }
  EXPECT_TRUE(engine::Log::get().contains("DailyCalendar: nothing to claim today"));
}

TEST_F(DailyCalendarTest, TilesShowClaimedAvailableAndLockedAndFollowTheDate) {
  setClock("2026-12-24T09:00:00");
  DailyCalendar& calendar = build();
  rt.runFrame(kFrame);
  EXPECT_EQ(tiles[0]->dayText->text(), "Day 1");
  EXPECT_EQ(tiles[6]->descriptionText->text(), "700 cash");
  EXPECT_TRUE(tiles[0]->available());
  EXPECT_TRUE(tiles[0]->availablePicture->activeSelf());
  EXPECT_TRUE(tiles[1]->lockedMarker->activeSelf());

  ASSERT_TRUE(tiles[0]->collectButton->click());
  EXPECT_EQ(calendar.lastClaimedDay(), 1);
  const DailyRewardTile& claimed = *tiles[0];
  EXPECT_TRUE(claimed.claimed());
  EXPECT_TRUE(claimed.claimedMarker->activeSelf());
  EXPECT_FALSE(claimed.availablePicture->activeSelf());
  EXPECT_FALSE(claimed.collectButton->interactable());
  EXPECT_EQ(claimed.collectButton->caption()->text(), "CLAIMED");
  // Tomorrow's tile is locked but still takes a tap, which claims nothing.
  EXPECT_EQ(tiles[1]->state(), DayState::Locked);
  EXPECT_EQ(tiles[1]->collectButton->caption()->text(), "CLAIM");
  ASSERT_TRUE(tiles[1]->collectButton->click());
  EXPECT_EQ(calendar.lastClaimedDay(), 1);
  EXPECT_TRUE(engine::Log::get().contains("DailyCalendar: day 2 is not available"));

  // The date changes while the panel is shown: the next frame redraws.
  WallClock::get().advance(WallClock::kDay);
  rt.runFrame(kFrame);
  EXPECT_TRUE(tiles[1]->available());
  EXPECT_TRUE(tiles[1]->collectButton->interactable());
}

TEST_F(DailyCalendarTest, AClaimRunsTheClaimedTilesEventOnly) {
  setClock("2026-12-24T09:00:00");
  build();
  engine::GameObject& effect = rt.createObject("Sparkle");
  effect.setActive(false);
  engine::ButtonCall show;
  show.target = &effect;
  show.operation = "SetActive";
  show.argumentKind = "bool";
  show.boolArgument = true;
  tiles[0]->onClaimCalls = {show};
  int first = 0, second = 0;
  tiles[0]->subscribeClaimed([&] { ++first; });
  tiles[1]->subscribeClaimed([&] { ++second; });
  rt.runFrame(kFrame);
  tiles[0]->Collect();
  tiles[0]->Collect();  // claimed: nothing more
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(DailyCalendarTest, ADamagedStoredDayCountsAsNothingClaimed) {
  setClock("2026-12-24T09:00:00");
  DailyCalendar& calendar = build();
  rt.settings().setInt("DailyRewards_lastClaimedDay", 42);
  rt.settings().setInt("DailyRewards_lastClaimDate", 999999);
  EXPECT_EQ(calendar.claimableDay(), 1);
}

TEST(DailyCalendarRestartTest, TheClaimOfTodaySurvivesARestart) {
  engine::registerEngineTypes();
  registerPlatformTypes();
  std::string pattern = testing::TempDir() + "calendar-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string file = (dir / "settings.db").string();
  setClock("2026-12-24T09:00:00");
  {
    engine::Runtime first;
    first.setSettings(std::make_unique<engine::Settings>(file));
    auto& calendar = first.createObject("Bonus").addComponent<DailyCalendar>();
    ASSERT_EQ(calendar.Claim(), 1);
    first.runFrame(kFrame);
    first.settings().flush();
  }
  {
    engine::Runtime second;
    second.setSettings(std::make_unique<engine::Settings>(file));
    auto& calendar = second.createObject("Bonus").addComponent<DailyCalendar>();
    EXPECT_EQ(calendar.lastClaimedDay(), 1);
    EXPECT_EQ(calendar.claimableDay(), 0);
    EXPECT_EQ(calendar.Claim(), 0);
    WallClock::get().advance(WallClock::kDay);
    EXPECT_EQ(calendar.claimableDay(), 2);
  }
  WallClock::get().reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(WallClockTest, ReadsLocalTimesAndRefusesImpossibleDates) {
  EXPECT_EQ(WallClock::parse("1970-01-01T00:00:00"), 0);
  EXPECT_EQ(WallClock::parse("1970-01-02T01:02:03"), WallClock::kDay + 3723);
  EXPECT_EQ(WallClock::parse("2000-03-01T00:00:00"),
            *WallClock::parse("2000-02-29T00:00:00") + WallClock::kDay);
  for (const char* bad : {"2026-02-29T00:00:00", "2026-04-31T00:00:00", "2026-13-01T00:00:00",
                          "2026-12-24 09:00:00", "2026-12-24T24:00:00", "26-12-24T09:00:00"})
    EXPECT_FALSE(WallClock::parse(bad)) << bad;
  WallClock& clock = WallClock::get();
  clock.set(*WallClock::parse("2026-12-24T23:00:00"));
  const std::int64_t day = clock.today();
  clock.advance(3600);
  EXPECT_EQ(clock.today(), day + 1);
  clock.advance(-2 * 3600);
  EXPECT_EQ(clock.today(), day);
  clock.reset();
  EXPECT_FALSE(clock.simulated());
}

TEST(ClockCommandTest, SetsAndAdvancesTheWallClockAndRefusesOtherForms) {
  engine::Runtime rt;
  using V = engine::Value;
  auto run = [&](std::vector<V> args) { return clockCommand(rt, args); };
  ASSERT_TRUE(run({V("set"), V("2026-12-24T09:00:00")}).ok());
  EXPECT_EQ(WallClock::get().now(), *WallClock::parse("2026-12-24T09:00:00"));
  ASSERT_TRUE(run({V("advance"), V(-3600)}).ok());
  ASSERT_TRUE(run({V("advance"), V(1.5f)}).ok());
  EXPECT_EQ(WallClock::get().now(), *WallClock::parse("2026-12-24T08:00:02"));
  EXPECT_FALSE(run({V("set"), V("2026-02-30T00:00:00")}).ok());
  EXPECT_FALSE(run({V("advance"), V("soon")}).ok());
  EXPECT_FALSE(run({V("rewind")}).ok());
  WallClock::get().reset();
}

}  // namespace
}  // namespace platform
