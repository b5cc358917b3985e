#pragma once
// The main menu's controller, one behaviour on the menu canvas. Its menu half switches the
// menu's panels in answer to the buttons, plays the click through the menu's own audio source
// (so clicks are silent after Sound Off), writes the stored music setting, opens the generic
// dialog's prompts, asks before quitting, copies the 3D garage into the scene and shows the cash
// balance. Its store half serves the cash store: four cash packs paid by series of rewarded
// adverts (stored counters "CashPack1".."CashPack4" shown as " Ads Remaining " labels), free cash
// for one advert, the confirmation panel `STOREPOPUP` whose Yes buys the chosen store entry's
// product, and the daily-reward credit. Other panels reach it through `CanvasMenu::instance`.
//
// Reward and purchase actions handed to the ads service hold a handle to the menu: one that
// arrives after the menu scene is gone pays nothing and touches nothing (logged), except that a
// reported purchase is still credited, because the player has paid for it.

#include <memory>
#include <string>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Text.h"

namespace game {

/// Main-menu controller: panels, click, sound toggle, prompts, cash store and rewarded adverts.
class CanvasMenu : public engine::Behaviour {
 public:
  /// Registers the fields, the published instance and the operations.
  static void registerType(engine::TypeBuilder<CanvasMenu>& t);

  /// Number of rewarded-advert cash packs.
  static constexpr int kPacks = 4;
  /// Where the garage template is copied at start-up.
  static constexpr engine::Vec3 kGaragePosition{1250, 384, 78};
  /// Text in front of a pack's counter on its label.
  static constexpr const char* kAdsRemaining = " Ads Remaining ";

  /// A menu whose references content sets.
  CanvasMenu() = default;
  /// Copies the references and configuration.
  CanvasMenu(const CanvasMenu& other) = default;
  /// The one menu controller, published when its object is created.
  static inline engine::Handle<CanvasMenu> instance;

  // --- panels ---
  /// The main menu screen.
  engine::Handle<engine::GameObject> dailMainMenu;
  /// The quit confirmation screen.
  engine::Handle<engine::GameObject> dailExit;
  /// The screen Play opens (the play-mode panel's Back returns to it).
  engine::Handle<engine::GameObject> dailLevelSelection;
  /// The story level selection, opened by the play-mode panel.
  engine::Handle<engine::GameObject> storymode;
  /// The bonus panel (the daily-reward calendar).
  engine::Handle<engine::GameObject> bonus;
  /// The notice shown when a calendar day that is not yet available is tapped.
  engine::Handle<engine::GameObject> popup;
  /// The cash store screen.
  engine::Handle<engine::GameObject> storepanel;
  /// The robot selection screen; closed when the store is left.
  engine::Handle<engine::GameObject> characterselection;
  /// The store's confirmation panel.
  engine::Handle<engine::GameObject> STOREPOPUP;
  // --- sound, labels, garage ---
  /// The menu object's own audio source, taken from it at start-up.
  engine::Handle<engine::AudioSource> audioSource;
  /// The click sound.
  engine::Handle<engine::AudioClip> buttonSound;
  /// The main menu's cash label.
  engine::Handle<engine::Text> scoretext;
  /// The 3D garage template (kept inactive), copied into the scene at start-up; the copy is
  /// activated.
  engine::Handle<engine::GameObject> garage;
  // --- store ---
  /// Counter labels of packs 1..4, in pack order.
  std::vector<engine::Handle<engine::Text>> AdsTextCounter;
  /// Number of the store entry chosen by `StoreCoins` (1 is the first entry); 0 before a choice.
  int SkuGlobal = 0;
  /// The product identifier of each store entry, entry 1 first; what it credits is the payout of
  /// the product's entry in the store's catalogue.
  std::vector<std::string> storeProducts;
  /// Developer page on the app store opened by "Yes" of the more-games prompt.
  std::string moreGamesUrl;

  // --- menu buttons ---
  /// Click; main menu off, `dailLevelSelection` on. The argument is ignored.
  void BtnPlay(const engine::Handle<engine::GameObject>& ambulanceAnim);
  /// Click; main menu off, the quit confirmation on. The argument is ignored.
  void BtnExit(const engine::Handle<engine::GameObject>& ambulanceAnim);
  /// Click; main menu on, `dailLevelSelection` off (nothing else changes).
  void BtnMainMenu();
  /// Click; quits the application.
  void BtnExitYes();
  /// Click; main menu on, the quit confirmation off.
  void BtnExitNo();
  /// Click; stores music on (0); enables the menu's audio source.
  void SoundOn();
  /// Click; stores music off (1); disables the menu's audio source.
  void SoundOff();
  /// Opens the rate-us prompt, then clicks.
  void RateNow();
  /// Clicks, then opens the more-games prompt whose "Yes" opens `moreGamesUrl`.
  void MoreGames();
  /// Opens the privacy-policy prompt (no click).
  void Privacy();
  /// Click only.
  void Settings();
  /// Click only (other panels play the menu click through it).
  void BtnSound();
  /// Shows the bonus panel.
  void BonusPanel();

  // --- store ---
  /// Refreshes the counter labels; shows the store.
  void CoinsStorePanel();
  /// Closes the store and the robot selection; shows the main menu.
  void ExitStore();
  /// Records store entry `sku` in `SkuGlobal`; opens the confirmation panel.
  void StoreCoins(int sku);
  /// Closes the confirmation panel.
  void ExitstorePopup();
  /// The confirmation panel's Yes: buys the product of store entry `SkuGlobal` for the payout of
  /// its catalogue entry (`OnBuyCashPackSuccess`); skipped with a log line for an entry without
  /// a product or a product the store does not know.
  void BuySelectedEntry();
  /// Refreshes the four counter labels and logs "Workinh".
  void OnBuyYesBtn();
  /// Pack 1's button.
  void OnBuyYesBtn0();
  /// Pack 2's button.
  void OnBuyYesBtn1();
  /// Pack 3's button.
  void OnBuyYesBtn3();
  /// Pack 4's button.
  void OnBuyYesBtn4();
  /// Opens the free-cash confirmation; its "Yes" asks for a rewarded video paying 500.
  void OnFreeCash();
  /// Plain add of `coins` to the cash balance; refreshes the dialog's cash label.
  void DailyRewardBtn(int coins);
  /// Asks the ads service to buy product `sku`; when that purchase is reported: plain add of
  /// `amount`, the confirmation panel closes and the dialog's cash label is refreshed. A negative
  /// amount is refused (logged): a purchase never takes cash.
  void OnBuyCashPackSuccess(const std::string& sku, int amount);

  // --- reward actions (run when a rewarded video reports its reward) ---
  /// Non-paying advert of pack 1.
  void OnVideoCompletedNothing();
  /// Non-paying advert of pack 2.
  void OnVideoCompletedNothing1();
  /// Non-paying advert of pack 3.
  void OnVideoCompletedNothing2();
  /// Non-paying advert of pack 4.
  void OnVideoCompletedNothing3();
  /// Paying advert of pack 1 (2000).
  void OnVideoCompleted0();
  /// Paying advert of pack 2 (4000).
  void OnVideoCompleted1();
  /// Paying advert of pack 3 (8000).
  void OnVideoCompleted3();
  /// Paying advert of pack 4 (20000).
  void OnVideoCompleted4();
  /// The free-cash advert: add-and-clamp of 500, dialog label refreshed, dialog closed.
  void OnVideoCompleted();

  /// The stored counter of pack `pack` (0-based), 0 when absent.
  int packCounter(int pack) const;

 protected:
  /// Publishes the menu.
  void onCreate() override;
  /// Start-up: garage copy, cash label, own audio source, time scale 1, main menu, pack labels.
  void onFirstFrame() override;

 private:
  /// Plays the click sound once on the menu's audio source.
  void click();
  /// The pack button algorithm for pack `pack` (0-based).
  void packButton(int pack);
  /// The non-paying advert's action of pack `pack`.
  void countDown(int pack);
  /// The paying advert's action of pack `pack`.
  void payPack(int pack);
  /// Sets pack `pack`'s label from its stored counter.
  void showCounter(int pack);
  /// Asks for a rewarded video whose reward runs `action` on this menu while it lives.
  void requestVideo(void (CanvasMenu::*action)());
  /// Opens the "Not Available" dialog of a pack at 0.
  void openNotAvailable();
  /// The dialog's cash label refreshed, the dialog closed (both skipped without a dialog).
  void refreshAndCloseDialog();

  SceneSteps steps_{"CanvasMenu"};
};

}  // namespace game
