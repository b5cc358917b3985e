// The robot selection panel: the fresh-install view, browsing with wrap-around, buying (exact
// price, one short, an owned robot, a button wired twice), selecting only owned robots, the
// shared textures, and a roster or texture list that does not fit.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/CharacterSelection.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Builds a CharacterSelection panel over five robots and checks what it leaves in its widgets, the
// four shared materials and the stored preferences. SetUp wires each reference while the root
// object is inactive. A test then adjusts the balance or the lists and calls open(), which
// activates the root and runs one frame. After that the panel's methods are called directly, and
// cash, ownership and selection are read back from the preferences, which are the state the panel
// and the tests share.
constexpr int kRobots = 5;
// Indexed by robot. The purchase tests work on entry 2, so their expected balances depend on its
// 2500.
constexpr std::array<int, kRobots> kPrices = {0, 1000, 2500, 5000, 9000};

int cash() {
  return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
}
void setCash(int value) {
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::gameCashKey, value);
}

class CharacterSelectionTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameConfiguration::SetDefault();  // robot 0 owned, as on a first run
    root = &rt.createObject("characterselection");
    // Deactivated before the component is added, so the panel does not start until open(), when
    // its lists and references are filled in.
    root->setActive(false);
    panel = &root->addComponent<CharacterSelection>();
    display = &rt.createObject("Display");
    panel->Characters = display;
    panel->characterselection = root;
    name = &text("Name");
    for (int i = 0; i < kRobots; ++i) {
      engine::GameObject& model = rt.createObject("Robot" + std::to_string(i), display);
      model.setActive(i == 0);
      // After the price come health and speed: robot 0 gets 0 and 100, robot 4 gets 80 and 60. All
      // robots write to the same name text.
      panel->characters.push_back(
          {&model, kPrices[i], 20 * i, 100 - 10 * i, name, "ROBOT" + std::to_string(i)});
      for (int m = 0; m < 4; ++m) {
        // The first index is the material and the second the robot. The fixture owns the textures;
        // the panel's lists get plain pointers to them.
        textures[m][i] =
            std::make_unique<engine::Texture>("T" + std::to_string(m) + "_" + std::to_string(i));
      }
      panel->CarTextures.emplace_back(textures[0][i].get());
      panel->STextures.emplace_back(textures[1][i].get());
      panel->DTextures.emplace_back(textures[2][i].get());
      panel->RTextures.emplace_back(textures[3][i].get());
    }
    panel->carText = &materials[0];
    panel->SText = &materials[1];
    panel->DText = &materials[2];
    panel->RText = &materials[3];
    panel->toogleleft = &button("Left");
    panel->toogleright = &button("Right");
    engine::Button& select = button("Select");
    // One button serves both fields, so checks on next_btn read the Select button. The separate
    // Next field is the Continue button.
    panel->next_btn = &select;
    panel->Selectedbtn = &select;
    panel->selectedtext = &text("SelectLabel", &select.gameObject());
    panel->purchase = &button("Buy");
    buyLabel = &text("Price", &panel->purchase->gameObject());
    panel->Next = &button("Continue");
    panel->custmbutton = &rt.createObject("Customise", root);
    panel->Modescree = &rt.createObject("Modes");
    panel->Modescree->setActive(false);
    panel->ENOUGHCASHPANEL = &rt.createObject("NotEnoughCash", root);
    panel->ENOUGHCASHPANEL->setActive(false);
    panel->Pricetext = &text("Pricetext");
    panel->Storepanel = &rt.createObject("Store");
    panel->Storepanel->setActive(false);
    panel->healthSldr = &rt.createObject("Health", root).addComponent<engine::Slider>();
    panel->speedSldr = &rt.createObject("Speed", root).addComponent<engine::Slider>();
    panel->Totalscore = &text("Total");
  }
  engine::Button& button(const std::string& n) {
    return rt.createObject(n, root).addComponent<engine::Button>();
  }
  engine::Text& text(const std::string& n, engine::GameObject* parent = nullptr) {
    return rt.createObject(n, parent ? parent : root).addComponent<engine::Text>();
  }
  /// Shows the panel and runs its first frame.
  void open() {
    root->setActive(true);
    rt.runFrame(kFrame);
  }
  bool shown(const engine::Handle<engine::Button>& b) const { return b->gameObject().activeSelf(); }
  std::string label() const { return panel->selectedtext->text(); }
  int activeModels() const {
    int n = 0;
    for (const auto& robot : panel->characters) n += robot.model->activeSelf() ? 1 : 0;
    return n;
  }
  // Steps right only, so going from robot 3 to robot 1 passes 4 and 0. The robot must exist in the
  // roster, or the loop does not end.
  void browseTo(int robot) {
    while (panel->index != robot) panel->ToggleRight();
  }

  engine::GameObject* root = nullptr;
  engine::GameObject* display = nullptr;
  CharacterSelection* panel = nullptr;
  engine::Text* name = nullptr;
  engine::Text* buyLabel = nullptr;
  std::array<std::array<std::unique_ptr<engine::Texture>, kRobots>, 4> textures;
  std::array<engine::Material, 4> materials{engine::Material("car"), engine::Material("S"),
                                            engine::Material("D"), engine::Material("R")};
};

TEST_F(CharacterSelectionTest, FreshInstallShowsRobotZeroOwnedAndSelected) {
  open();
  EXPECT_EQ(label(), "SELECTED");
  EXPECT_FALSE(panel->next_btn->interactable());
  EXPECT_TRUE(shown(panel->Next));
  EXPECT_FALSE(shown(panel->purchase));
  // The slider's top is 100 although the best health in the roster is 80, so it does not come from
  // the robots.
  EXPECT_EQ(panel->healthSldr->maxValue(), 100);
  EXPECT_EQ(panel->speedSldr->maxValue(), 100);
  EXPECT_EQ(panel->speedSldr->value(), 100);
  EXPECT_EQ(name->text(), " ROBOT0");
  for (int m = 0; m < 4; ++m) EXPECT_EQ(materials[m].mainTexture(), textures[m][0].get());
  EXPECT_TRUE(engine::Log::get().contains("Confirmation"));
}

TEST_F(CharacterSelectionTest, BrowsingWrapsAtBothEndsAndShowsExactlyTheViewedModel) {
  open();
  panel->ToggleLeft();  // below 0: the last robot
  EXPECT_EQ(panel->index, kRobots - 1);
  EXPECT_TRUE(panel->toogleright->interactable()) << "browsing left opens the right button";
  EXPECT_TRUE(panel->toogleleft->interactable());
  // The price text carries a leading space and the label on the buy button does not; both are
  // compared exactly.
  EXPECT_EQ(panel->Pricetext->text(), " 9000");
  EXPECT_EQ(buyLabel->text(), "9000");
  EXPECT_EQ(label(), "Select");
  EXPECT_TRUE(shown(panel->purchase));
  EXPECT_FALSE(shown(panel->next_btn));
  EXPECT_FALSE(panel->custmbutton->activeSelf()) << "not owned: no customising";
  EXPECT_EQ(panel->healthSldr->value(), 80);
  EXPECT_EQ(materials[1].mainTexture(), textures[1][kRobots - 1].get());
  // Goes from robot 4 to 3 and back to 4. Arriving from the left closes the right button, while
  // wrapping to the same robot from 0 left it open, so the state depends on the direction as well
  // as the index.
  panel->ToggleLeft();
  panel->ToggleRight();
  EXPECT_FALSE(panel->toogleright->interactable()) << "at the last robot";
  // The method is called directly, so it still wraps from 4 to 0 although the right button is
  // disabled.
  panel->ToggleRight();  // past the last: robot 0
  EXPECT_EQ(panel->index, 0);
  EXPECT_TRUE(panel->characters[0].model->activeSelf());
  EXPECT_EQ(activeModels(), 1);
  panel->ToggleRight();
  panel->ToggleLeft();
  EXPECT_EQ(panel->index, 0);
  EXPECT_FALSE(panel->toogleleft->interactable());
  EXPECT_EQ(activeModels(), 1);
  EXPECT_TRUE(panel->custmbutton->activeSelf()) << "owned robot 0 can be customised again";
}

// For a purchase, after is the balance minus 2500, the price of robot 2; for a refusal it equals
// the balance.
struct BuyCase {
  const char* name;
  int balance;
  bool bought;
  int after;
};

class CharacterSelectionBuy : public CharacterSelectionTest,
                              public testing::WithParamInterface<BuyCase> {};

TEST_P(CharacterSelectionBuy, ChargesThePriceOnlyWhenTheBalanceCoversIt) {
  const BuyCase& c = GetParam();
  setCash(c.balance);
  open();
  browseTo(2);
  panel->BuyCharacters();
  EXPECT_EQ(cash(), c.after);
  EXPECT_EQ(CharacterSelection::owned(2), c.bought);
  EXPECT_EQ(panel->ENOUGHCASHPANEL->activeSelf(), !c.bought);
  EXPECT_EQ(CharacterSelection::selectedRobot(), 0) << "buying does not select";
  if (c.bought) {
    // Case matters here: a purchase writes SELECT, while browsing to a robot that is not owned
    // writes Select.
    EXPECT_EQ(label(), "SELECT");
    EXPECT_EQ(panel->Totalscore->text(), std::to_string(c.after));
    panel->BuyCharacters();  // owned now: never charged again
    EXPECT_EQ(cash(), c.after);
  } else {
    EXPECT_EQ(panel->Pricetext->text(), " 2500");
    // A refusal must leave the key absent, not stored as zero.
    EXPECT_FALSE(rt.settings().hasKey("kov_character2"));
  }
}

// 2500 and 2499 sit on either side of the price, so they catch a comparison that is off by one.
// Plenty leaves 10000 - 2500 = 7500.
INSTANTIATE_TEST_SUITE_P(Balances, CharacterSelectionBuy,
                         testing::Values(BuyCase{"ExactPrice", 2500, true, 0},
                                         BuyCase{"OneShort", 2499, false, 2499},
                                         BuyCase{"Plenty", 10000, true, 7500},
                                         BuyCase{"Nothing", 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterSelectionTest, ABuyButtonAlsoWiredInTheSceneChargesOncePerPress) {
  // Adds a call by method name to the button's own click list. Pressing through click() then runs
  // whatever is wired, and 3000 must drop by 2500 once, to 500.
  panel->purchase->onClickCalls.push_back({root, "BuyCharacters"});
  setCash(3000);
  open();
  browseTo(2);
  ASSERT_TRUE(panel->purchase->click());
  EXPECT_EQ(cash(), 500);
  EXPECT_TRUE(CharacterSelection::owned(2));
}

TEST_F(CharacterSelectionTest, OnlyAnOwnedRobotIsEverStoredAsSelected) {
  // Enough for any robot, so a refusal below can only come from ownership and not from the
  // balance.
  setCash(100000);
  open();
  browseTo(3);
  panel->Selected();  // not owned
  panel->OnNext();
  EXPECT_EQ(CharacterSelection::selectedRobot(), 0);
  EXPECT_FALSE(panel->Modescree->activeSelf()) << "a robot not owned is not taken into play";
  EXPECT_FALSE(shown(panel->Next));
  EXPECT_TRUE(shown(panel->purchase));
  EXPECT_EQ(cash(), 100000);

  panel->BuyCharacters();
  panel->Selected();
  EXPECT_EQ(CharacterSelection::selectedRobot(), 3);
  EXPECT_EQ(label(), "SELECTED");
  // Wraps through 4 and 0 to reach robot 1, then walks back to 3 to show that the label follows
  // the stored selection.
  browseTo(1);
  EXPECT_EQ(label(), "Select");
  browseTo(3);
  EXPECT_EQ(label(), "SELECTED");
  EXPECT_FALSE(panel->next_btn->interactable());
  EXPECT_TRUE(shown(panel->Next));
  panel->OnNext();
  EXPECT_TRUE(panel->Modescree->activeSelf());
  EXPECT_EQ(CharacterSelection::selectedRobot(), 3);
}

TEST_F(CharacterSelectionTest, CustomisingRecordsTheViewedRobotAndHidesTheDisplay) {
  open();
  panel->Customization();
  // The fallback of -1 tells a missing key apart from a stored robot 0.
  EXPECT_EQ(rt.settings().getInt("CharacterSelected", -1), 0);
  EXPECT_FALSE(display->activeSelf());
  panel->OnNext();
  EXPECT_TRUE(display->activeSelf());
  panel->Store();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(panel->Storepanel->activeSelf());
}

TEST_F(CharacterSelectionTest, ARosterOrTextureListThatDoesNotFitIsSkippedWithOneLine) {
  panel->index = 12;  // outside the roster: robot 0 is shown
  panel->RTextures.resize(2);
  open();
  EXPECT_EQ(panel->index, 0);
  // Passes robots 1, 2 and 3. The shortened list has entries 0 and 1, so the last texture assigned
  // to this material is the one from robot 1.
  browseTo(3);
  EXPECT_EQ(materials[3].mainTexture(), textures[3][1].get()) << "kept from robot 1";
  // Five steps make a full circle back to robot 3, which meets the missing entry a second time;
  // the log count must stay at one.
  for (int i = 0; i < kRobots; ++i) panel->ToggleRight();
  EXPECT_EQ(engine::Log::get().count("'RTextures' entry 3 is not set"), 1);

  // With an empty roster each of the four calls must return without touching a robot, and together
  // they log a single line.
  panel->characters.clear();
  panel->ToggleRight();
  panel->ToggleLeft();
  panel->BuyCharacters();
  panel->Selected();
  EXPECT_EQ(engine::Log::get().count("there is no robot to show"), 1);
}

}  // namespace
}  // namespace game
