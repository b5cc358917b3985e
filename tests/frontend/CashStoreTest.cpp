// The menu's cash store: the four rewarded-advert packs through their whole cycles, the damaged
// and repeated cases that must not lock or overpay a pack, free cash, the store panels, and the
// purchase path from the confirmation panel to the store's report.
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/CanvasMenuFixture.h"

namespace game {
namespace {

using testing_menu::CanvasMenuFixture;

// Runs the menu's ways of earning cash against the simulated advert SDK and store, then compares
// stored settings, labels, dialog state and balance. Advert tests press a pack button, let the
// advert finish or fail, and check the counter and the payout. Purchase tests add product payouts
// to the set-up and keep the request and the store's report as separate steps, so each can be
// checked alone. Start-up frames must run before the buttons are used, and further frames after a
// service event, because results arrive through the frame loop.
class CashStoreTest : public CanvasMenuFixture {};

/// One pack: its button, its counter key, the counter it starts and resets at, and its cash.
struct PackCase {
  const char* name;
  int index;
  void (*button)(CanvasMenu&);
  const char* key;
  // One less than the number of adverts in a cycle: pack 1 resets to 2, is watched down to 1 and
  // 0, and a third advert pays.
  int reset;
  int cash;
};

class CashPackCycle : public CashStoreTest, public testing::WithParamInterface<PackCase> {};

TEST_P(CashPackCycle, CountsDownWithoutPayingThenPaysAtZeroAndStartsAgain) {
  const PackCase& c = GetParam();
  // Stored before start-up, because the menu writes its counter labels then.
  GameConfiguration::SetCashPack();  // the first-run counters
  startMenu();
  EXPECT_EQ(label(c.index), " Ads Remaining " + std::to_string(c.reset));
  for (int cycle = 1; cycle <= 2; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    for (int left = c.reset - 1; left >= 0; --left) {
      c.button(*menu);
      EXPECT_FALSE(dialogOpen());
      watchToTheEnd();
      EXPECT_EQ(setting(c.key), left);
      EXPECT_EQ(label(c.index), " Ads Remaining " + std::to_string(left));
      // Counting down must not pay: the balance still holds just what the earlier cycles paid,
      // which is 0 in the first.
      EXPECT_EQ(cash(), (cycle - 1) * c.cash);
    }
    // At 0 the press opens the notice and asks for the paying video at once.
    c.button(*menu);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(heading->text(), "Sorry");
    watchToTheEnd();
    EXPECT_EQ(cash(), cycle * c.cash);
    // The cash shown by the dialog has to follow the stored balance.
    EXPECT_EQ(dialogCash->text(), std::to_string(cycle * c.cash));
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(setting(c.key), c.reset);
    EXPECT_EQ(label(c.index), " Ads Remaining " + std::to_string(c.reset));
  }
  // Two cycles of the countdown plus the paying advert; for pack 1 that is 2 * (2 + 1) = 6.
  EXPECT_EQ(sdk.rewardedShown(), 2 * (c.reset + 1));
  EXPECT_TRUE(engine::Log::get().contains("Working condition" + std::to_string(c.reset)));
}

INSTANTIATE_TEST_SUITE_P(
    Packs, CashPackCycle,
    testing::Values(PackCase{"Pack1ThreeAdverts", 0, [](CanvasMenu& m) { m.OnBuyYesBtn0(); },
                             "CashPack1", 2, 2000},
                    PackCase{"Pack2FourAdverts", 1, [](CanvasMenu& m) { m.OnBuyYesBtn1(); },
                             "CashPack2", 3, 4000},
                    PackCase{"Pack3FiveAdverts", 2, [](CanvasMenu& m) { m.OnBuyYesBtn3(); },
                             "CashPack3", 4, 8000},
                    PackCase{"Pack4SixAdverts", 3, [](CanvasMenu& m) { m.OnBuyYesBtn4(); },
                             "CashPack4", 5, 20000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashStoreTest, AnAdvertClosedEarlyOrUnavailableChangesNothing) {
  GameConfiguration::SetCashPack();
  startMenu();
  menu->OnBuyYesBtn0();
  // The advert must be on screen before it can be closed.
  frames(1);
  ASSERT_TRUE(sdk.closeRewarded());
  frames(2);
  EXPECT_EQ(setting("CashPack1"), 2);
  EXPECT_EQ(cash(), 0);

  // Offline at 0: the notice stays up and nothing changes.
  rt.settings().setInt("CashPack1", 0);
  sdk.setRewardedAvailable(false);
  menu->OnBuyYesBtn0();
  frames(3);
  EXPECT_TRUE(dialogOpen());
  EXPECT_EQ(setting("CashPack1"), 0);
  EXPECT_EQ(cash(), 0);
}

TEST_F(CashStoreTest, ARepeatedRewardNoticePaysOnceAndACounterNeverGoesBelowZero) {
  // At 1, a single advert brings the counter to 0. A repeated notice handled as new would then
  // show as a payout or a changed counter.
  rt.settings().setInt("CashPack2", 1);
  startMenu();
  menu->OnBuyYesBtn1();
  watchToTheEnd();
  EXPECT_EQ(setting("CashPack2"), 0);
  sdk.grantReward();  // the same notice again
  frames(2);
  EXPECT_EQ(setting("CashPack2"), 0);
  EXPECT_EQ(cash(), 0);
  // A countdown that somehow runs at 0 stores 0, not -1.
  menu->OnVideoCompletedNothing1();
  EXPECT_EQ(setting("CashPack2"), 0);
  EXPECT_EQ(label(1), " Ads Remaining 0");
}

TEST_F(CashStoreTest, ADamagedNegativeCounterIsThePayingStep) {
  // A check for exactly 0 would miss -4. Taken as the paying step, it pays 8000 and resets to 4,
  // so the damaged value is gone after one advert.
  rt.settings().setInt("CashPack3", -4);
  startMenu();
  menu->OnBuyYesBtn3();
  EXPECT_TRUE(dialogOpen());
  watchToTheEnd();
  EXPECT_EQ(cash(), 8000);
  EXPECT_EQ(setting("CashPack3"), 4);
}

TEST_F(CashStoreTest, PackActionsRaiseANegativeBalanceToZeroBeforeCrediting) {
  setCash(-300);
  // The counter is above 0, so this advert is a countdown step: the balance goes from -300 to 0
  // and no pack cash is added.
  rt.settings().setInt("CashPack1", 2);
  startMenu();
  menu->OnBuyYesBtn0();
  watchToTheEnd();
  EXPECT_EQ(cash(), 0);
  EXPECT_TRUE(engine::Log::get().contains("No Cash added"));
}

TEST_F(CashStoreTest, FreeCashAsksFirstThenPays500EveryTime) {
  startMenu();
  // Two rounds show that free cash has no countdown: each pays 500, for a total of 1000.
  for (int round = 1; round <= 2; ++round) {
    menu->OnFreeCash();
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(heading->text(), "Confirmation");
    EXPECT_EQ(sdk.rewardedRequests(), round - 1) << "nothing is asked before Yes";
    ASSERT_TRUE(yes->click());
    EXPECT_TRUE(dialogOpen()) << "the dialog stays behind the video";
    watchToTheEnd();
    EXPECT_EQ(cash(), 500 * round);
    EXPECT_FALSE(dialogOpen());
  }
  // No declines without a video.
  menu->OnFreeCash();
  ASSERT_TRUE(no->click());
  EXPECT_FALSE(dialogOpen());
  // Still the two requests from the rounds above; No asked for no advert.
  EXPECT_EQ(sdk.rewardedRequests(), 2);
}

TEST_F(CashStoreTest, ARewardAfterTheMenuIsGonePaysNothing) {
  // At 0 the next advert is the paying one, so a reward that got through would show up as 20000.
  rt.settings().setInt("CashPack4", 0);
  startMenu();
  menu->OnBuyYesBtn4();
  frames(1);
  rt.destroy(canvas);
  // Lets the destruction finish before the reward is sent.
  frames(1);
  ASSERT_TRUE(sdk.completeRewarded());
  frames(2);
  EXPECT_EQ(cash(), 0);
  EXPECT_EQ(setting("CashPack4"), 0);
  EXPECT_TRUE(engine::Log::get().contains("a reward arrived after the menu was left"));
}

TEST_F(CashStoreTest, LeavingTheStoreAlwaysLandsOnTheMainMenu) {
  startMenu();
  menu->characterselection->setActive(true);
  menu->dailMainMenu->setActive(false);
  // Changed after start-up, so the label can read 3 only if opening the store refreshes it.
  rt.settings().setInt("CashPack2", 3);
  menu->CoinsStorePanel();
  EXPECT_TRUE(menu->storepanel->activeSelf());
  EXPECT_EQ(label(1), " Ads Remaining 3");
  menu->ExitStore();
  EXPECT_FALSE(menu->storepanel->activeSelf());
  EXPECT_FALSE(menu->characterselection->activeSelf());
  EXPECT_TRUE(menu->dailMainMenu->activeSelf());
}

TEST_F(CashStoreTest, DailyRewardButtonIsAPlainAdd) {
  setCash(-50);
  startMenu();
  menu->DailyRewardBtn(100);
  // -50 + 100 = 50. Raising the balance to zero first, as the pack buttons do, would give 100.
  EXPECT_EQ(cash(), 50);
  EXPECT_EQ(dialogCash->text(), "50");
}

// ---------------------------------------------------------------- purchases

class CashStorePurchaseTest : public CashStoreTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the platform services; the payouts are
    // configured after that and before any frame initialises the store.
    CashStoreTest::SetUp();
    platform::StoreSettings settings;
    settings.payouts = {{"cash_pack_1", 5000}, {"cash_pack_2", 15000}};
    store.configure(settings);
  }
};

TEST_F(CashStorePurchaseTest, OnlyTheStoresReportOfTheChosenEntryCreditsItsPayout) {
  startMenu();
  // Store entries count from 1, so entry 2 is cash_pack_2.
  menu->StoreCoins(2);
  EXPECT_EQ(menu->SkuGlobal, 2);
  EXPECT_TRUE(menu->STOREPOPUP->activeSelf());
  menu->BuySelectedEntry();
  frames(2);
  EXPECT_TRUE(store.isPending("cash_pack_2"));
  EXPECT_EQ(cash(), 0) << "confirming alone credits nothing";
  EXPECT_TRUE(menu->STOREPOPUP->activeSelf());

  store.completePurchase("cash_pack_2");
  frames(2);
  EXPECT_EQ(cash(), 15000);
  EXPECT_EQ(dialogCash->text(), "15000");
  EXPECT_FALSE(menu->STOREPOPUP->activeSelf());

  // A failed purchase credits nothing.
  menu->StoreCoins(1);
  menu->BuySelectedEntry();
  frames(1);
  ASSERT_TRUE(store.failPurchase("cash_pack_1"));
  frames(2);
  EXPECT_EQ(cash(), 15000);
  // A failed purchase leaves the confirmation panel open, while a completed one closes it.
  EXPECT_TRUE(menu->STOREPOPUP->activeSelf());
  EXPECT_EQ(store.confirmed(), 1);
}

TEST_F(CashStorePurchaseTest, EveryReportedPurchaseIsCreditedExactlyOnce) {
  startMenu();
  // One left from an earlier run, delivered with nothing requested.
  store.completePurchase("cash_pack_1");
  frames(2);
  EXPECT_EQ(cash(), 5000);
  // A request for pack 2 while a pack 1 arrives: each is credited with its own payout.
  menu->StoreCoins(2);
  // Selecting pack 2 must not decide what the pack 1 report pays: the credit follows the reported
  // product, not the current choice.
  menu->BuySelectedEntry();
  frames(1);
  store.completePurchase("cash_pack_1");
  store.completePurchase("cash_pack_2");
  frames(2);
  EXPECT_EQ(cash(), 5000 + 5000 + 15000);
  // The same product delivered once more is one more purchase, credited once more.
  store.completePurchase("cash_pack_2");
  frames(2);
  EXPECT_EQ(cash(), 5000 + 5000 + 15000 + 15000);
  // Two reports of each product, four in all, each confirmed to the store.
  EXPECT_EQ(store.confirmed(), 4);
}

TEST_F(CashStorePurchaseTest, APurchaseReportedAfterTheMenuIsGoneIsStillCredited) {
  startMenu();
  menu->StoreCoins(1);
  menu->BuySelectedEntry();
  frames(1);
  // Unlike an advert reward, which is dropped once the menu is gone, a purchase has to be credited
  // without it.
  rt.destroy(canvas);
  frames(1);
  store.completePurchase("cash_pack_1");
  frames(2);
  EXPECT_EQ(cash(), 5000);
}

TEST_F(CashStorePurchaseTest, AnEntryWithoutAKnownProductOrANegativeAmountBuysNothing) {
  startMenu();
  // One below and one above the valid entries, which run from 1 to 4.
  for (int entry : {0, 5}) {
    menu->StoreCoins(entry);
    menu->BuySelectedEntry();
  }
  // Index 2 is the product of entry 3. The entry exists but its product is unknown to the store,
  // so it is turned down with a different message from entry 5.
  menu->storeProducts[2] = "coins";
  menu->StoreCoins(3);
  menu->BuySelectedEntry();
  menu->OnBuyCashPackSuccess("cash_pack_1", -5000);
  frames(2);
  EXPECT_EQ(store.purchaseRequests(), 0);
  EXPECT_TRUE(engine::Log::get().contains("store entry 5 names no product"));
  EXPECT_TRUE(engine::Log::get().contains("the store does not know coins"));
}

}  // namespace
}  // namespace game
