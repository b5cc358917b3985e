// The store half of CanvasMenu: the cash packs paid by rewarded adverts, free cash, the
// confirmation panel and its purchase, and the daily-reward credit.
#include <algorithm>
#include <cstddef>
#include <string>

#include "core/AdsManager.h"
#include "core/GameConfiguration.h"
#include "core/MainMenuPopUp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/settings/Settings.h"
#include "frontend/CanvasMenu.h"
#include "platform/purchasing/Product.h"
#include "platform/purchasing/StoreController.h"

namespace game {

namespace {

/// One rewarded-advert cash pack: its stored counter, the counter's value after paying (also its
/// first-run value), the cash it pays and its two reward actions.
struct CashPack {
  // Stored settings key; under a changed name, counts already saved would read as 0.
  const char* key;
  int reset;
  int cash;
  // Both actions take no arguments because requestVideo accepts a parameterless member pointer, so
  // each pack needs its own small handlers that carry its number.
  void (CanvasMenu::*countDown)();
  void (CanvasMenu::*pays)();
};

// The row position is the pack number used throughout, so the order matters. The handler names
// skip 2: row 2 is served by OnBuyYesBtn3 and OnVideoCompleted3, row 3 by OnBuyYesBtn4 and
// OnVideoCompleted4.
constexpr CashPack kCashPacks[CanvasMenu::kPacks] = {
    {"CashPack1", 2, 2000, &CanvasMenu::OnVideoCompletedNothing, &CanvasMenu::OnVideoCompleted0},
    {"CashPack2", 3, 4000, &CanvasMenu::OnVideoCompletedNothing1, &CanvasMenu::OnVideoCompleted1},
    {"CashPack3", 4, 8000, &CanvasMenu::OnVideoCompletedNothing2, &CanvasMenu::OnVideoCompleted3},
    {"CashPack4", 5, 20000, &CanvasMenu::OnVideoCompletedNothing3, &CanvasMenu::OnVideoCompleted4},
};

// The same 500 is written out in the dialog text of OnFreeCash, so the two must be changed
// together.
constexpr int kFreeCash = 500;

/// The add-and-clamp of the cash balance.
void addAndClamp(int amount) {
  // Despite its name, the call adds `amount` to the balance and does not replace it; countDown
  // relies on this when it passes 0.
  GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameCashKey, amount);
}

/// The dialog's cash label refreshed, when there is a dialog.
void updateDialogCash() {
  if (MainMenuPopUp* dialog = MainMenuPopUp::instance.get()) dialog->UpdateText();
}

}  // namespace

// A key with nothing stored reads as 0, as does a pack number outside the table; packButton takes
// 0 as the paying step.
int CanvasMenu::packCounter(int pack) const {
  if (pack < 0 || pack >= kPacks) return 0;
  return runtime().settings().getInt(kCashPacks[pack].key, 0);
}

// ---------------------------------------------------------------- panels

void CanvasMenu::CoinsStorePanel() {
  for (int pack = 0; pack < kPacks; ++pack) showCounter(pack);
  steps_.setActive(*this, &CanvasMenu::storepanel, true);
}

void CanvasMenu::ExitStore() {
  steps_.setActive(*this, &CanvasMenu::storepanel, false);
  steps_.setActive(*this, &CanvasMenu::characterselection, false);
  steps_.setActive(*this, &CanvasMenu::dailMainMenu, true);
}

// Only remembers the choice: `sku` is a 1-based entry number that stays unchecked until
// BuySelectedEntry reads it back.
void CanvasMenu::StoreCoins(int sku) {
  SkuGlobal = sku;
  steps_.setActive(*this, &CanvasMenu::STOREPOPUP, true);
}

void CanvasMenu::ExitstorePopup() {
  steps_.setActive(*this, &CanvasMenu::STOREPOPUP, false);
}

void CanvasMenu::OnBuyYesBtn() {
  for (int pack = 0; pack < kPacks; ++pack) showCounter(pack);
  engine::log("Workinh");
}

void CanvasMenu::showCounter(int pack) {
  // A negative pack becomes a huge index through the cast and fails the size test, so it ends in
  // the same log line as a short list or an empty handle.
  const auto index = static_cast<std::size_t>(pack);
  engine::Text* label = index < AdsTextCounter.size() ? AdsTextCounter[index].get() : nullptr;
  if (!label) {
    steps_.logNotSet("AdsTextCounter[" + std::to_string(pack) + "]",
                     "that pack's counter is not shown");
    return;
  }
  label->setText(kAdsRemaining + std::to_string(packCounter(pack)));
}

// ---------------------------------------------------------------- cash packs

void CanvasMenu::OnBuyYesBtn0() {
  packButton(0);
}
void CanvasMenu::OnBuyYesBtn1() {
  packButton(1);
}
void CanvasMenu::OnBuyYesBtn3() {
  packButton(2);
}
void CanvasMenu::OnBuyYesBtn4() {
  packButton(3);
}

// With rewards arriving after each press, pack 0 starting at 2 goes to 1, then 0, and the third
// video pays 2000 and sets the counter back to 2: three videos per payout. Pack 3, reset to 5,
// takes six. `pack` indexes the table unchecked, so callers must pass 0 to kPacks - 1.
void CanvasMenu::packButton(int pack) {
  const CashPack& p = kCashPacks[pack];
  showCounter(pack);
  if (packCounter(pack) >= 1)
    requestVideo(p.countDown);
  else
    openNotAvailable();
  // A counter at or below 0 is the paying step (a damaged counter never locks the pack).
  if (packCounter(pack) <= 0) requestVideo(p.pays);
}

void CanvasMenu::OnVideoCompletedNothing() {
  countDown(0);
}
void CanvasMenu::OnVideoCompletedNothing1() {
  countDown(1);
}
void CanvasMenu::OnVideoCompletedNothing2() {
  countDown(2);
}
void CanvasMenu::OnVideoCompletedNothing3() {
  countDown(3);
}
void CanvasMenu::OnVideoCompleted0() {
  payPack(0);
}
void CanvasMenu::OnVideoCompleted1() {
  payPack(1);
}
void CanvasMenu::OnVideoCompleted3() {
  payPack(2);
}
void CanvasMenu::OnVideoCompleted4() {
  payPack(3);
}

void CanvasMenu::countDown(int pack) {
  addAndClamp(0);
  refreshAndCloseDialog();
  // Never below 0, so a repeated notice cannot push the pack past its paying step.
  runtime().settings().setInt(kCashPacks[pack].key, std::max(packCounter(pack) - 1, 0));
  showCounter(pack);
  engine::log("No Cash added");
}

// Pays without looking at the counter, because packButton already picked this action when it
// requested the video. Writing `reset` starts the next round of count-downs.
void CanvasMenu::payPack(int pack) {
  const CashPack& p = kCashPacks[pack];
  // The credit comes first so that the label refreshed next can show the new balance.
  addAndClamp(p.cash);
  refreshAndCloseDialog();
  runtime().settings().setInt(p.key, p.reset);
  showCounter(pack);
  engine::log("Cash added");
  engine::log("Working condition" + std::to_string(packCounter(pack)));
}

// A missing dialog does not stop the callers: the cash and the counter are still written.
void CanvasMenu::refreshAndCloseDialog() {
  MainMenuPopUp* dialog = MainMenuPopUp::instance.get();
  if (!dialog) {
    steps_.logOnce(":MainMenuPopUp", "no MainMenuPopUp; the dialog is not updated");
    return;
  }
  dialog->UpdateText();
  dialog->NegativeButtonCallBack();
}

void CanvasMenu::requestVideo(void (CanvasMenu::*action)()) {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) {
    steps_.logOnce(":AdsManager", "no ads service; no rewarded video is shown");
    return;
  }
  // The callback holds a handle instead of `this` because it may run after the menu is destroyed.
  // The reward is then dropped, unlike a purchase in OnBuyCashPackSuccess, which is credited
  // regardless.
  ads->ShowRewardedVideo([self = engine::Handle<CanvasMenu>(this), action] {
    if (CanvasMenu* menu = self.get())
      (menu->*action)();
    else
      engine::log("CanvasMenu: a reward arrived after the menu was left; nothing is paid");
  });
}

void CanvasMenu::openNotAvailable() {
  MainMenuPopUp* dialog = MainMenuPopUp::instance.get();
  if (!dialog) {
    steps_.logOnce(":MainMenuPopUp", "no MainMenuPopUp; the dialog is not shown");
    return;
  }
  // The buttons' callback may outlive the dialog object, so it checks a handle rather than keeping
  // the raw pointer.
  engine::Handle<MainMenuPopUp> handle = dialog;
  dialog->SetPopUpDetails("Not Available", "Sorry", "OK", "No",
                          "Ad is not available right now please check your internet connection", {},
                          [handle] {
                            if (MainMenuPopUp* d = handle.get()) d->NegativeReward();
                          });
}

// ---------------------------------------------------------------- free cash

void CanvasMenu::OnFreeCash() {
  // Nothing is paid here: the first callback requests the video and OnVideoCompleted credits the
  // cash. No counter is involved, so one rewarded video is enough.
  MainMenuPopUp* dialog = MainMenuPopUp::instance.get();
  if (!dialog) {
    steps_.logOnce(":MainMenuPopUp", "no MainMenuPopUp; the dialog is not shown");
    return;
  }
  engine::Handle<MainMenuPopUp> handle = dialog;
  dialog->SetPopUpDetails(
      "Confirmation", "Confirmation", "Yes", "No", "Watch Video Ad to Earn Free 500 Cash",
      [self = engine::Handle<CanvasMenu>(this)] {
        if (CanvasMenu* menu = self.get()) menu->requestVideo(&CanvasMenu::OnVideoCompleted);
      },
      [handle] {
        if (MainMenuPopUp* d = handle.get()) d->NegativeReward();
      });
}

void CanvasMenu::OnVideoCompleted() {
  addAndClamp(kFreeCash);
  refreshAndCloseDialog();
}

// ---------------------------------------------------------------- daily reward and purchases

void CanvasMenu::DailyRewardBtn(int coins) {
  // Unlike the advert rewards, this leaves the dialog open and stays silent when there is none.
  AdsManager::creditCash(coins);
  updateDialogCash();
}

void CanvasMenu::BuySelectedEntry() {
  const int entry = SkuGlobal;
  // Entries count from 1, so entry 3 reads storeProducts[2]. The range tests must come before the
  // empty() test, which indexes the list.
  if (entry < 1 || static_cast<std::size_t>(entry) > storeProducts.size() ||
      storeProducts[static_cast<std::size_t>(entry - 1)].empty()) {
    engine::log("CanvasMenu: store entry " + std::to_string(entry) +
                " names no product; nothing is bought");
    return;
  }
  const std::string& product = storeProducts[static_cast<std::size_t>(entry - 1)];
  platform::StoreController* store = AdsManager::m_StoreController.get();
  const platform::Product* known = store ? store->products().withId(product) : nullptr;
  if (!known) {
    engine::log("CanvasMenu: the store does not know " + product + " (yet); nothing is bought");
    return;
  }
  OnBuyCashPackSuccess(product, known->payout());
}

// Despite its name, this starts the purchase, and the credit happens in the callback. A negative
// amount is refused before anything is bought; 0 is let through.
void CanvasMenu::OnBuyCashPackSuccess(const std::string& sku, int amount) {
  if (amount < 0) {
    engine::log("CanvasMenu: a purchase of " + sku + " for " + std::to_string(amount) +
                " would take cash; nothing is bought");
    return;
  }
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) {
    steps_.logOnce(":AdsManager", "no ads service; nothing can be bought");
    return;
  }
  ads->PurchaseProduct(sku, [self = engine::Handle<CanvasMenu>(this), amount] {
    // The purchase is paid for: it is credited even when the menu is gone.
    AdsManager::creditCash(amount);
    updateDialogCash();
    if (CanvasMenu* menu = self.get())
      menu->steps_.setActive(*menu, &CanvasMenu::STOREPOPUP, false);
  });
}

}  // namespace game
