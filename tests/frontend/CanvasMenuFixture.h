/*
 * Builds a complete menu scene in code and offers the steps and readings that menu tests share.
 * SetUp resets and attaches the platform services first, then creates the adverts object, the
 * dialog and the canvas, and wires the references between them. Tests then call startMenu() to run
 * the first frames, act on the menu, and use watchToTheEnd() to carry an advert through to its
 * reward. The services and the log outlive a single test, so TearDown resets the services and
 * stops the capture.
 */
#pragma once
// A main menu as content builds it, for the menu's tests: the ads service with the simulated SDK
// and store attached, the generic dialog, and the canvas carrying `CanvasMenu` with its own audio
// source, its panels, the four pack labels and the store entries. No frame has run.

#include <gtest/gtest.h>

#include <string>

#include "app/Registration.h"
#include "core/AdsManager.h"
#include "core/GameConfiguration.h"
#include "core/MainMenuPopUp.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/CanvasMenu.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdvertSdk.h"
#include "platform/purchasing/Purchasing.h"

namespace game::testing_menu {

inline constexpr float kFrame = 1.0f / 60;

class CanvasMenuFixture : public testing::Test {
 protected:
  void SetUp() override {
    app::registerAllTypes();
    engine::TypeRegistry::get().install(rt);
    platform::resetPlatformServices();
    platform::attachPlatformServices(rt);
    // Started before the components exist, so messages logged while they are created are captured
    // too.
    engine::Log::get().startCapture();

    ads = &rt.createObject("Ads").addComponent<AdsManager>();
    ads->sku = {"cash_pack_1", "cash_pack_2", "cash_pack_3", "cash_pack_4"};

    engine::GameObject& panel = rt.createObject("Dialog");
    heading = &rt.createObject("Heading", &panel).addComponent<engine::Text>();
    auto& instruction = rt.createObject("Instruction", &panel).addComponent<engine::Text>();
    yes = &captioned(panel, "Yes");
    no = &captioned(panel, "No");
    dialogCash = &rt.createObject("DialogCash").addComponent<engine::Text>();
    popUp = &rt.createObject("PopUp").addComponent<MainMenuPopUp>();
    popUp->headingText = heading;
    popUp->instructionText = &instruction;
    popUp->positiveButton = yes;
    popUp->negativeButton = no;
    popUp->Dialog = &panel;
    popUp->ScoreText = dialogCash;
    dialog = &panel;

    canvas = &rt.createObject("Canvas");
    source = &canvas->addComponent<engine::AudioSource>();
    menu = &canvas->addComponent<CanvasMenu>();
    for (auto [field, name] : {std::pair{&CanvasMenu::dailMainMenu, "dailMainMenu"},
                               {&CanvasMenu::dailExit, "dailExit"},
                               {&CanvasMenu::dailLevelSelection, "dailLevelSelection"},
                               {&CanvasMenu::storymode, "storymode"},
                               {&CanvasMenu::bonus, "bonus"},
                               {&CanvasMenu::popup, "popup"},
                               {&CanvasMenu::storepanel, "storepanel"},
                               {&CanvasMenu::characterselection, "characterselection"},
                               {&CanvasMenu::STOREPOPUP, "STOREPOPUP"}}) {
      engine::GameObject& p = rt.createObject(name, canvas);
      // Hidden from the start, so a panel found open later was opened by the menu or by the test.
      p.setActive(false);
      // The loop pairs pointers to members with names, so one body creates each panel and assigns
      // it to its field.
      menu->*field = &p;
    }
    for (int i = 0; i < CanvasMenu::kPacks; ++i)
      menu->AdsTextCounter.emplace_back(
          &rt.createObject("Counter" + std::to_string(i + 1), canvas).addComponent<engine::Text>());
    // The "?" marks a label the menu has not written yet.
    menu->scoretext = &rt.createObject("Cash", canvas).addComponent<engine::Text>("?");
    menu->buttonSound = &click;
    // The same ids as the adverts service uses, so a store entry and its product agree.
    menu->storeProducts = ads->sku;
    menu->moreGamesUrl = "market://dev?id=menu";
  }
  void TearDown() override {
    engine::Log::get().stopCapture();
    platform::resetPlatformServices();
  }

  // The text goes on a child object, because a button takes its caption from its descendants and
  // not from itself.
  engine::Button& captioned(engine::GameObject& parent, const char* name) {
    engine::GameObject& object = rt.createObject(name, &parent);
    auto& b = object.addComponent<engine::Button>();
    rt.createObject("Label", &object).addComponent<engine::Text>(name);
    return b;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) rt.runFrame(kFrame);
  }
  /// Start-up of the services and the menu (the store is initialised after these frames).
  void startMenu() { frames(3); }
  /// The advert on screen plays to its end and its reward arrives.
  void watchToTheEnd() {
    // One frame puts the requested advert on screen, and two more let the reward reach the menu.
    // The ASSERT leaves just this helper when it fails; the calling test goes on.
    frames(1);
    ASSERT_TRUE(sdk.completeRewarded());
    frames(2);
  }
  static int cash() {
    return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
  }
  static void setCash(int value) {
    GameConfiguration::SetIntegerPrefsValue(GameConfiguration::gameCashKey, value);
  }
  int setting(const char* key) const {
    // The cast gives a const helper access to settings(). A key that was never stored reads as 0.
    return const_cast<engine::Runtime&>(rt).settings().getInt(key, 0);
  }
  bool dialogOpen() const { return dialog->activeSelf(); }
  std::string label(int pack) const { return menu->AdsTextCounter[pack]->text(); }

  // Bound when the fixture is constructed, before SetUp resets the services, so the reset has to
  // keep these objects in place.
  platform::AdvertSdk& sdk = platform::AdvertSdk::agent();
  platform::Purchasing& store = platform::Purchasing::service();
  // Declared before rt and therefore destroyed after it, so components that point at the clip
  // never outlast it.
  engine::AudioClip click{"Click", 0.2f};
  engine::Runtime rt;
  // These pointers own nothing: the objects belong to rt. Once a test has destroyed the canvas and
  // run a frame, canvas, source and menu must not be used.
  AdsManager* ads = nullptr;
  MainMenuPopUp* popUp = nullptr;
  engine::GameObject* dialog = nullptr;
  engine::Text* heading = nullptr;
  engine::Text* dialogCash = nullptr;
  engine::Button* yes = nullptr;
  engine::Button* no = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::AudioSource* source = nullptr;
  CanvasMenu* menu = nullptr;
};

}  // namespace game::testing_menu
