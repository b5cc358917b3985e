// The main menu's screens and dialogs on the game's own content, each reached through the menu's
// buttons as a player does: once open, a screen covers what lies behind it (no button behind it
// can be pressed, as the window's clicks and every press as a player hit-test), every button on
// it that is meant to be pressed can be, none of them overlap, and all of them sit on the canvas.
// And a store advert as the window shows it: skipped during its countdown it pays nothing,
// watched to its end it counts the pack down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PlayerClick.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiElements.h"
#include "tests/app/window/GameSession.h"

namespace app::testing_window {
namespace {

constexpr const char* kToMenu = "start\nawait scene MainMenu within 10\nframes 2\n";
constexpr const char* kToModes =
    "click /Canvas/dailMainMenu/Play\n"
    "click /Canvas/dailLevelSelection/characterselection/Continue\n";

struct PanelCase {
  const char* name;
  /// Script lines after the menu has started that open the screen.
  std::string steps;
  /// The open screen: every pressable button below it, none outside it.
  const char* panel;
  /// True when it opens over another screen (whose buttons it must then cover).
  bool over = true;
};

class MenuPanels : public testing::TestWithParam<PanelCase> {};

bool inside(const engine::GameObject& object, const std::string& panel) {
  const std::string path = object.path();
  return path == panel || path.starts_with(panel + "/");
}

bool overlap(const engine::UiElement& a, const engine::UiElement& b) {
  return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
         a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

TEST_P(MenuPanels, CoverWhatIsBehindAndTheirOwnButtonsCanBePressed) {
  const PanelCase& c = GetParam();
  GameSession game;
  ASSERT_TRUE(game.script(kToMenu + c.steps + "frames 1\nexpect active " + c.panel + "\n"));

  engine::UiElements ui;
  ui.collect(game.rt);
  std::vector<const engine::UiElement*> own;
  int behind = 0;
  for (const engine::UiElement& e : ui.elements()) {
    if (!e.button || !engine::pressable(*e.button)) continue;
    const std::string path = e.object->path();
    if (inside(*e.object, c.panel)) {
      EXPECT_EQ(ui.coverOf(*e.button), nullptr) << path << " cannot be pressed";
      EXPECT_GE(e.position.x, 0) << path;
      EXPECT_GE(e.position.y, 0) << path;
      EXPECT_LE(e.position.x + e.size.x, engine::RectLayout::kCanvasWidth) << path;
      EXPECT_LE(e.position.y + e.size.y, engine::RectLayout::kCanvasHeight) << path;
      own.push_back(&e);
    } else {
      ++behind;
      EXPECT_NE(ui.coverOf(*e.button), nullptr) << path << " can be pressed through " << c.panel;
    }
  }
  EXPECT_FALSE(own.empty()) << c.panel << " has no button to press";
  for (std::size_t i = 0; i < own.size(); ++i)
    for (std::size_t j = i + 1; j < own.size(); ++j)
      EXPECT_FALSE(overlap(*own[i], *own[j]))
          << own[i]->object->path() << " overlaps " << own[j]->object->path();
  // Screens that open over another (rather than in its place) leave its buttons behind them.
  if (c.over) EXPECT_GT(behind, 0) << c.panel << " opens over nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MenuPanels,
    testing::Values(
        PanelCase{"MainScreen", "", "/Canvas/dailMainMenu", false},
        PanelCase{"Garage", "click /Canvas/dailMainMenu/Play\n",
                  "/Canvas/dailLevelSelection/characterselection", false},
        PanelCase{"Modes", kToModes, "/Canvas/dailLevelSelection/ModePanel"},
        PanelCase{"Customise",
                  "click /Canvas/dailMainMenu/Play\nframes 1\n"
                  "click /Canvas/dailLevelSelection/characterselection/Customise\n",
                  "/Canvas/dailLevelSelection/Customise", false},
        PanelCase{"NotEnoughCash",
                  "click /Canvas/dailMainMenu/Play\nframes 1\n"
                  "click /Canvas/dailLevelSelection/characterselection/Right\n"
                  "click CharacterSelection.purchase\n",
                  "/Canvas/dailLevelSelection/characterselection/NotEnoughCash"},
        PanelCase{"StoryLevels",
                  std::string(kToModes) + "click /Canvas/dailLevelSelection/ModePanel/Story\n",
                  "/Canvas/storymode"},
        PanelCase{"StoryObjective",
                  std::string(kToModes) +
                      "click /Canvas/dailLevelSelection/ModePanel/Story\nframes 1\n"
                      "click LevelSelection.Levels[0]\n",
                  "/Canvas/storymode/objectivepanel"},
        PanelCase{"StuntLevels",
                  std::string(kToModes) + "click /Canvas/dailLevelSelection/ModePanel/Stunts\n",
                  "/Canvas/dailLevelSelection/ModePanel/StuntLevels"},
        PanelCase{"Store", "click /Canvas/dailMainMenu/Store\n", "/Canvas/storepanel"},
        PanelCase{"StoreConfirmation",
                  "click /Canvas/dailMainMenu/Store\nclick /Canvas/storepanel/Buy1\n",
                  "/Canvas/STOREPOPUP"},
        PanelCase{"Bonus", "click /Canvas/dailMainMenu/Bonus\n", "/Canvas/bonus"},
        PanelCase{"BonusNotice",
                  "click /Canvas/dailMainMenu/Bonus\nframes 1\nclick /Canvas/bonus/Day7/Claim\n",
                  "/Canvas/popup"},
        PanelCase{"Settings", "click /Canvas/dailMainMenu/Settings\n", "/Canvas/pnSettings"},
        PanelCase{"Exit", "click /Canvas/dailMainMenu/Exit\n", "/Canvas/dailExit", false},
        PanelCase{"Prompt", "click /Canvas/dailMainMenu/Rate\n", "/Canvas/Dialog"}),
    [](const testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

TEST(MenuAdvert, ARewardedVideoPaysOnlyWhenWatchedToItsEndInTheWindow) {
  GameSession game;
  ASSERT_TRUE(game.script(std::string(kToMenu) + "click /Canvas/dailMainMenu/Store\n"));
  AdvertOverlay& adverts = game.view().adverts();
  auto watch = [&] {
    ASSERT_TRUE(game.script("click /Canvas/storepanel/Pack1/Watch\n"));
    game.frames(1);
    adverts.update(0);
    ASSERT_TRUE(adverts.fullScreen());
  };

  watch();
  adverts.update(1);
  EXPECT_GT(adverts.rewardCountdown(), 0);
  ASSERT_TRUE(adverts.pressCorner());  // "Skip (no reward)"
  game.frames(2);
  EXPECT_FALSE(adverts.fullScreen());
  EXPECT_TRUE(
      game.script("expect setting CashPack1 2\n"
                  "expect CanvasMenu.AdsTextCounter[0].text == \" Ads Remaining 2\"\n"));

  watch();
  adverts.update(AdvertOverlay::kRewardSeconds + 0.1f);
  EXPECT_EQ(adverts.rewardCountdown(), 0);
  ASSERT_TRUE(adverts.pressCorner());  // "Close" with the reward
  game.frames(2);
  EXPECT_TRUE(
      game.script("expect setting CashPack1 1\n"
                  "expect CanvasMenu.AdsTextCounter[0].text == \" Ads Remaining 1\"\n"));
}

}  // namespace
}  // namespace app::testing_window
