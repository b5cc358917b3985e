// The main menu's controller: start-up in its order, the screens its buttons switch (and those
// they leave alone), the click through the menu's own audio source that Sound Off silences, the
// stored music setting, the prompts, and quitting.
#include <gtest/gtest.h>

#include <string>

#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/application/Application.h"
#include "tests/frontend/CanvasMenuFixture.h"

namespace game {
namespace {

using testing_menu::CanvasMenuFixture;

/// Sits on the garage template and records, when its copy is created, what the menu had done.
class StartUpWitness : public engine::Behaviour {
 public:
  StartUpWitness() = default;
  StartUpWitness(const StartUpWitness&) = default;
  static inline int copies = 0;
  static inline float timeScale = -1;
  static inline bool mainMenuShown = true;
  static inline std::string cashLabel;
  static inline bool sourceTaken = true;

 protected:
  void onCreate() override {
    const CanvasMenu* menu = CanvasMenu::instance.get();
    ++copies;
    timeScale = runtime().timeScale();
    mainMenuShown = menu->dailMainMenu->activeSelf();
    cashLabel = menu->scoretext->text();
    sourceTaken = static_cast<bool>(menu->audioSource);
  }
};

class CanvasMenuTest : public CanvasMenuFixture {};

TEST_F(CanvasMenuTest, StartUpCopiesTheGarageFirstThenShowsCashTakesItsSourceAndOpensTheMenu) {
  engine::TypeRegistry::get().add<StartUpWitness>("StartUpWitness");
  engine::GameObject& garage = rt.createObject("GarageTemplate");
  garage.addComponent<StartUpWitness>();
  garage.setActive(false);
  menu->garage = &garage;
  // A source set in the scene is not the one the menu plays on.
  menu->audioSource = &rt.createObject("Elsewhere").addComponent<engine::AudioSource>();
  setCash(750);
  rt.setTimeScale(0);
  StartUpWitness::copies = 0;

  EXPECT_EQ(CanvasMenu::instance.get(), menu);  // published when its object was created
  startMenu();

  ASSERT_EQ(StartUpWitness::copies, 1);
  EXPECT_EQ(StartUpWitness::timeScale, 0.0f);
  EXPECT_FALSE(StartUpWitness::mainMenuShown);
  EXPECT_EQ(StartUpWitness::cashLabel, "?");
  engine::GameObject* copy = nullptr;
  rt.forEachObject([&](engine::GameObject& o) {
    if (&o != &garage && o.getComponent<StartUpWitness>()) copy = &o;
  });
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), CanvasMenu::kGaragePosition);

  EXPECT_EQ(menu->scoretext->text(), "750");
  EXPECT_EQ(menu->audioSource.get(), source);
  EXPECT_EQ(rt.timeScale(), 1.0f);
  EXPECT_TRUE(menu->dailMainMenu->activeSelf());
  EXPECT_EQ(label(0), " Ads Remaining 0");
  EXPECT_TRUE(engine::Log::get().contains("Workinh"));
}

/// A button operation and the screens it must leave as they were.
struct ScreenCase {
  const char* name;
  void (*press)(CanvasMenu&);
  bool mainMenu, levelSelection, exitScreen, bonusPanel;
};

class CanvasMenuScreens : public CanvasMenuTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasMenuScreens, SwitchOnlyTheScreensTheyName) {
  const ScreenCase& c = GetParam();
  startMenu();
  // Every screen open, so a switch that touches a screen it does not name shows.
  for (auto field : {&CanvasMenu::dailLevelSelection, &CanvasMenu::dailExit, &CanvasMenu::bonus})
    (menu->*field)->setActive(true);
  menu->dailMainMenu->setActive(!c.mainMenu);
  c.press(*menu);
  EXPECT_EQ(menu->dailMainMenu->activeSelf(), c.mainMenu);
  EXPECT_EQ(menu->dailLevelSelection->activeSelf(), c.levelSelection);
  EXPECT_EQ(menu->dailExit->activeSelf(), c.exitScreen);
  EXPECT_EQ(menu->bonus->activeSelf(), c.bonusPanel);
  EXPECT_EQ(source->requests(), 1u) << "each of these clicks once";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CanvasMenuScreens,
    testing::Values(
        ScreenCase{"Play", [](CanvasMenu& m) { m.BtnPlay({}); }, false, true, true, true},
        ScreenCase{"Exit", [](CanvasMenu& m) { m.BtnExit({}); }, false, true, true, true},
        ScreenCase{"MainMenuLeavesExitAndBonus", [](CanvasMenu& m) { m.BtnMainMenu(); }, true,
                   false, true, true},
        ScreenCase{"ExitNo", [](CanvasMenu& m) { m.BtnExitNo(); }, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasMenuTest, SoundOffSilencesEveryLaterClickUntilSoundOnAndStoresTheChoice) {
  startMenu();
  menu->BtnSound();
  EXPECT_EQ(source->plays(), 1u);

  menu->SoundOff();  // its own click is still heard
  EXPECT_EQ(source->plays(), 2u);
  EXPECT_FALSE(source->enabled());
  EXPECT_EQ(setting("kov_music"), 1);
  menu->BtnSound();
  menu->Settings();
  menu->BtnPlay({});
  EXPECT_EQ(source->requests(), 5u);
  EXPECT_EQ(source->plays(), 2u);

  menu->SoundOn();  // clicks before the source is back on, so it is silent too
  EXPECT_EQ(source->plays(), 2u);
  EXPECT_TRUE(source->enabled());
  EXPECT_EQ(setting("kov_music"), 0);
  menu->BtnSound();
  EXPECT_EQ(source->plays(), 3u);
}

TEST_F(CanvasMenuTest, PromptsOpenTheDialogAndOnlyPrivacyIsSilent) {
  startMenu();
  menu->Privacy();
  EXPECT_EQ(heading->text(), "Privacy Policy");
  EXPECT_EQ(source->requests(), 0u);

  menu->RateNow();
  EXPECT_EQ(heading->text(), "Rate Us");
  EXPECT_EQ(source->requests(), 1u);

  menu->MoreGames();
  EXPECT_EQ(heading->text(), "More Games");
  EXPECT_EQ(source->requests(), 2u);
  ASSERT_TRUE(yes->click());
  const auto& opened = platform::Application::get().openedUrls();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "market://dev?id=menu");
}

TEST_F(CanvasMenuTest, ExitYesClicksAndQuitsAndBonusOpensTheBonusPanel) {
  startMenu();
  menu->BonusPanel();
  EXPECT_TRUE(menu->bonus->activeSelf());
  EXPECT_EQ(source->requests(), 0u);
  menu->BtnExitYes();
  EXPECT_EQ(source->requests(), 1u);
  EXPECT_TRUE(platform::Application::get().quitRequested());
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(CanvasMenuTest, AMenuWithoutItsReferencesLogsOnceAndKeepsGoing) {
  engine::GameObject& bare = rt.createObject("BareCanvas");
  CanvasMenu& empty = bare.addComponent<CanvasMenu>();
  startMenu();
  EXPECT_EQ(CanvasMenu::instance.get(), &empty);  // the last one created wins
  empty.BtnPlay({});
  empty.BtnPlay({});
  empty.OnBuyYesBtn0();
  EXPECT_EQ(engine::Log::get().count("'dailMainMenu' is not set"), 1u);
  EXPECT_EQ(engine::Log::get().count("'AdsTextCounter[0]' is not set"), 1u);
  EXPECT_TRUE(engine::Log::get().contains("CanvasMenu: no AudioSource on the menu's object"));
}

}  // namespace
}  // namespace game
