/*
 * Drives the main menu: each button handler plays the click where it has one, then switches panels
 * through `steps_`, writes the music setting or passes a prompt to `MainMenuPopUp`. `onCreate`
 * publishes the menu for other panels, and `onFirstFrame` fetches the audio source that `click`
 * and the sound buttons share. A missing label, sound or dialog is logged and its step skipped.
 * `registerType` ties the members to the names the registry knows them by.
 */
#include "frontend/CanvasMenu.h"

#include <string>

#include "core/GameConfiguration.h"
#include "core/MainMenuPopUp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/application/Application.h"

namespace game {

// ---------------------------------------------------------------- start-up

void CanvasMenu::onCreate() {
  // A menu created later takes the place of an earlier one here.
  instance = this;
}

// The steps are independent: without a garage, a label or an audio source, the rest of the
// start-up still runs.
void CanvasMenu::onFirstFrame() {
  // Templates are kept inactive in the scene; the copy is the garage the player sees.
  if (engine::GameObject* templ = steps_.get(*this, &CanvasMenu::garage))
    if (engine::GameObject* copy =
            runtime().instantiate(*templ, kGaragePosition, engine::Quat::identity()))
      copy->setActive(true);
  if (engine::Text* label = scoretext.get())
    label->setText(
        std::to_string(GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey)));
  else
    steps_.logNotSet("scoretext", "the cash balance is not shown");
  // Overwrites whatever the registered `audioSource` field held, so a source on another object set
  // there is not used.
  audioSource = gameObject().getComponent<engine::AudioSource>();
  if (!audioSource)
    steps_.logOnce("audioSource", "no AudioSource on the menu's object; clicks are silent");
  runtime().setTimeScale(1);
  steps_.setActive(*this, &CanvasMenu::dailMainMenu, true);
  // Serves here as the start-up refresh of the pack labels.
  OnBuyYesBtn();
}

// ---------------------------------------------------------------- click and sound

void CanvasMenu::click() {
  engine::AudioSource* source = audioSource.get();
  engine::AudioClip* clip = buttonSound.get();
  if (!source || !clip) {
    // One name is logged per call: with both references missing it is `audioSource`, and
    // `buttonSound` is named when the source exists.
    steps_.logNotSet(source ? "buttonSound" : "audioSource", "the click is silent");
    return;
  }
  source->playOneShot(*clip);
}

void CanvasMenu::BtnSound() {
  click();
}

void CanvasMenu::Settings() {
  click();
}

void CanvasMenu::SoundOn() {
  click();
  // The stored flag is inverted: 0 means music on and 1 means off. It is written even when there
  // is no audio source to switch.
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::gameMusicKey, 0);
  if (engine::AudioSource* source = audioSource.get()) source->setEnabled(true);
}

void CanvasMenu::SoundOff() {
  // Comes before the source is disabled, since `click` plays through that same source.
  click();
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::gameMusicKey, 1);
  if (engine::AudioSource* source = audioSource.get()) source->setEnabled(false);
}

// ---------------------------------------------------------------- screens

void CanvasMenu::BtnPlay(const engine::Handle<engine::GameObject>& /*ambulanceAnim*/) {
  click();
  steps_.setActive(*this, &CanvasMenu::dailMainMenu, false);
  steps_.setActive(*this, &CanvasMenu::dailLevelSelection, true);
}

void CanvasMenu::BtnExit(const engine::Handle<engine::GameObject>& /*ambulanceAnim*/) {
  click();
  steps_.setActive(*this, &CanvasMenu::dailMainMenu, false);
  steps_.setActive(*this, &CanvasMenu::dailExit, true);
}

// The reverse of `BtnPlay`, with the same two panels and the flags swapped. A panel added to one
// must be added to the other, or it stays in the wrong state on the way back.
void CanvasMenu::BtnMainMenu() {
  click();
  steps_.setActive(*this, &CanvasMenu::dailMainMenu, true);
  steps_.setActive(*this, &CanvasMenu::dailLevelSelection, false);
}

void CanvasMenu::BtnExitYes() {
  click();
  platform::Application::get().quit();
}

// The reverse of `BtnExit`; the two must name the same panels.
void CanvasMenu::BtnExitNo() {
  click();
  steps_.setActive(*this, &CanvasMenu::dailMainMenu, true);
  steps_.setActive(*this, &CanvasMenu::dailExit, false);
}

void CanvasMenu::BonusPanel() {
  // Leaves the other panels as they are and plays no click.
  steps_.setActive(*this, &CanvasMenu::bonus, true);
}

// ---------------------------------------------------------------- prompts

void CanvasMenu::RateNow() {
  if (MainMenuPopUp* dialog = MainMenuPopUp::instance.get())
    dialog->Rateus();
  else
    steps_.logOnce(":MainMenuPopUp", "no MainMenuPopUp; the prompt is not shown");
  // Placed after the branch so that the click is heard with or without a dialog.
  click();
}

void CanvasMenu::MoreGames() {
  // Clicks first, because the missing-dialog branch below returns early.
  click();
  MainMenuPopUp* dialog = MainMenuPopUp::instance.get();
  if (!dialog) {
    steps_.logOnce(":MainMenuPopUp", "no MainMenuPopUp; the prompt is not shown");
    return;
  }
  // The callback runs when the player answers, by which time the menu may be gone. It therefore
  // holds a handle and looks the menu up again, where a captured `this` could dangle.
  dialog->MoreGames([self = engine::Handle<CanvasMenu>(this)] {
    CanvasMenu* menu = self.get();
    if (!menu) return;
    // Read at the answer, not when the prompt opens, so the prompt appears even without a page
    // set.
    if (menu->moreGamesUrl.empty())
      menu->steps_.logNotSet("moreGamesUrl", "the developer page is not opened");
    else
      platform::Application::get().openUrl(menu->moreGamesUrl);
  });
}

void CanvasMenu::Privacy() {
  if (MainMenuPopUp* dialog = MainMenuPopUp::instance.get())
    dialog->PrivcyPolicy();
  else
    steps_.logOnce(":MainMenuPopUp", "no MainMenuPopUp; the prompt is not shown");
}

// ---------------------------------------------------------------- registration

void CanvasMenu::registerType(engine::TypeBuilder<CanvasMenu>& t) {
  // The strings are independent of the C++ names: renaming a member leaves its registered name
  // alone, while editing a string changes the name the registry knows.
  t.field("dailMainMenu", &CanvasMenu::dailMainMenu);
  t.field("dailExit", &CanvasMenu::dailExit);
  t.field("dailLevelSelection", &CanvasMenu::dailLevelSelection);
  t.field("storymode", &CanvasMenu::storymode);
  t.field("bonus", &CanvasMenu::bonus);
  t.field("popup", &CanvasMenu::popup);
  t.field("storepanel", &CanvasMenu::storepanel);
  t.field("characterselection", &CanvasMenu::characterselection);
  t.field("STOREPOPUP", &CanvasMenu::STOREPOPUP);
  t.field("audioSource", &CanvasMenu::audioSource);
  t.field("buttonSound", &CanvasMenu::buttonSound);
  t.field("scoretext", &CanvasMenu::scoretext);
  t.field("garage", &CanvasMenu::garage);
  t.field("AdsTextCounter", &CanvasMenu::AdsTextCounter);
  // Counts entries from 1, with 0 for no choice yet, so entry 1 is `storeProducts[0]`.
  t.field("SkuGlobal", &CanvasMenu::SkuGlobal);
  t.field("storeProducts", &CanvasMenu::storeProducts);
  t.field("moreGamesUrl", &CanvasMenu::moreGamesUrl);
  t.staticField("instance", &CanvasMenu::instance);
  t.published(&CanvasMenu::instance);
  t.operation("BtnPlay", &CanvasMenu::BtnPlay);
  t.operation("BtnExit", &CanvasMenu::BtnExit);
  t.operation("BtnMainMenu", &CanvasMenu::BtnMainMenu);
  t.operation("BtnExitYes", &CanvasMenu::BtnExitYes);
  t.operation("BtnExitNo", &CanvasMenu::BtnExitNo);
  t.operation("SoundOn", &CanvasMenu::SoundOn);
  t.operation("SoundOff", &CanvasMenu::SoundOff);
  t.operation("RateNow", &CanvasMenu::RateNow);
  t.operation("MoreGames", &CanvasMenu::MoreGames);
  t.operation("Privacy", &CanvasMenu::Privacy);
  t.operation("Settings", &CanvasMenu::Settings);
  t.operation("BtnSound", &CanvasMenu::BtnSound);
  t.operation("BonusPanel", &CanvasMenu::BonusPanel);
  t.operation("CoinsStorePanel", &CanvasMenu::CoinsStorePanel);
  t.operation("ExitStore", &CanvasMenu::ExitStore);
  t.operation("StoreCoins", &CanvasMenu::StoreCoins);
  t.operation("ExitstorePopup", &CanvasMenu::ExitstorePopup);
  t.operation("BuySelectedEntry", &CanvasMenu::BuySelectedEntry);
  t.operation("OnBuyYesBtn", &CanvasMenu::OnBuyYesBtn);
  // The suffixes skip 2: 0, 1, 3 and 4 stand for packs 1, 2, 3 and 4.
  t.operation("OnBuyYesBtn0", &CanvasMenu::OnBuyYesBtn0);
  t.operation("OnBuyYesBtn1", &CanvasMenu::OnBuyYesBtn1);
  t.operation("OnBuyYesBtn3", &CanvasMenu::OnBuyYesBtn3);
  t.operation("OnBuyYesBtn4", &CanvasMenu::OnBuyYesBtn4);
  t.operation("OnFreeCash", &CanvasMenu::OnFreeCash);
  t.operation("DailyRewardBtn", &CanvasMenu::DailyRewardBtn);
  t.operation("OnBuyCashPackSuccess", &CanvasMenu::OnBuyCashPackSuccess);
  // These suffixes have no gap: none, 1, 2 and 3 stand for packs 1 to 4. Pack 3's non-paying
  // action is thus `OnVideoCompletedNothing2`, while its paying one is `OnVideoCompleted3`.
  t.operation("OnVideoCompletedNothing", &CanvasMenu::OnVideoCompletedNothing);
  t.operation("OnVideoCompletedNothing1", &CanvasMenu::OnVideoCompletedNothing1);
  t.operation("OnVideoCompletedNothing2", &CanvasMenu::OnVideoCompletedNothing2);
  t.operation("OnVideoCompletedNothing3", &CanvasMenu::OnVideoCompletedNothing3);
  t.operation("OnVideoCompleted0", &CanvasMenu::OnVideoCompleted0);
  t.operation("OnVideoCompleted1", &CanvasMenu::OnVideoCompleted1);
  t.operation("OnVideoCompleted3", &CanvasMenu::OnVideoCompleted3);
  t.operation("OnVideoCompleted4", &CanvasMenu::OnVideoCompleted4);
  // Without a suffix this is the free-cash advert's action and belongs to no pack.
  t.operation("OnVideoCompleted", &CanvasMenu::OnVideoCompleted);
  // Takes a 0-based pack, unlike the stored keys: pack 0 is "CashPack1".
  t.operation("packCounter", &CanvasMenu::packCounter);
}

}  // namespace game
