// The skin customisation panel: the cash thresholds of both lists (one below, at), the free
// skin, the exact-80000 rule for the lock markers, the robot chosen in the robot selection, the
// gun skin on the gun model's own material, and lists shorter than the rules index.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/CharacterCustomiztaion.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Builds a complete customisation panel with three robots, two guns each, skin buttons, lock
// markers and prices, then calls the methods behind its buttons. Showing the panel selects the
// robot from the settings. Customization then skins that robot, while Gun chooses a gun and
// GunsDropdown skins the chosen one. Each skin call compares the cash with a threshold and either
// applies the textures or opens the buy dialog. Tests read the result from materials, markers and
// texts, and must set cash and lists before the panel is shown.
constexpr int kRobots = 3;
constexpr int kSkins = CharacterCustomiztaion::kSkins;

int cash() {
  return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
}
void setCash(int value) {
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::gameCashKey, value);
}

// Owns every render asset the panel points to and keeps the panel hidden until open(), so a test
// can still change lists, cash or settings before the component wakes.
class CustomisationTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    root = &rt.createObject("Customise");
    // Deactivated before the component is added, otherwise the panel would wake with empty lists.
    root->setActive(false);
    panel = &root->addComponent<CharacterCustomiztaion>();
    panel->characterscroll = &rt.createObject("RobotSkins", root);
    panel->gunscroll = &rt.createObject("GunSkins", root);
    panel->buypopup = &rt.createObject("Unlock", root);
    panel->buypopup->setActive(false);
    panel->pricetext = &rt.createObject("Price", root).addComponent<engine::Text>();
    panel->characterbuytext = &rt.createObject("Title", root).addComponent<engine::Text>();
    panel->ScoreText = &rt.createObject("Cash", root).addComponent<engine::Text>();
    // One list serves both kinds of skin: gun skin k reads entry k and robot skin k reads entry k
    // + 4. Gun skin 2 shows 12 and robot skin 2 shows 16.
    panel->price = {0, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int k = 0; k < kSkins; ++k) {
      // Fills both button lists in one pass, each with its own scroll object as parent.
      for (auto [list, parent] : {std::pair{&panel->characbutton, panel->characterscroll.get()},
                                  {&panel->gunskinbtns, panel->gunscroll.get()}}) {
        engine::GameObject& b = rt.createObject("Skin" + std::to_string(k), parent);
        b.addComponent<engine::Image>();
        list->emplace_back(&b.addComponent<engine::Button>());
      }
      // Skin 0 is free and has no marker, so the marker of skin k sits at index k - 1 in both
      // lists.
      if (k > 0) {
        panel->Characterskinlocks.emplace_back(&rt.createObject("RLock" + std::to_string(k), root));
        panel->locks.emplace_back(&rt.createObject("GLock" + std::to_string(k), root));
      }
      gunSkins.push_back(texture("GunSkin" + std::to_string(k)));
    }
    GunsData gun{"BLASTER", {}};
    for (int k = 0; k < kSkins; ++k)
      gun.availableSkins.push_back({"g" + std::to_string(k), sprite("G" + std::to_string(k)),
                                    gunSkins[static_cast<std::size_t>(k)]});
    // Both guns offer the same skin textures, so a test can tell them apart only by the model that
    // was changed.
    panel->weapons = {gun, gun};
    for (int r = 0; r < kRobots; ++r) {
      const std::string n = std::to_string(r);
      Character robot;
      robot.Model = &rt.createObject("Robot" + n);
      robot.material = material("Body" + n);
      robot.scrolls = panel->characterscroll;
      // Each robot gets its own textures and accent materials per skin, so applying a skin to the
      // wrong robot or index shows up as a wrong pointer.
      for (int k = 0; k < kSkins; ++k) {
        const std::string s = n + "_" + std::to_string(k);
        robot.modletexture.push_back(texture("BodySkin" + s));
        robot.gunmaterial.push_back(material("Accent" + s));
        robot.guntexture.push_back(texture("AccentSkin" + s));
        robot.characskins.push_back({sprite("R" + s), nullptr});
      }
      for (int g = 0; g < 2; ++g) {
        // Slot 0 is the robot's metal and slot 1 the skin. Slot 1 starts as one material shared by
        // all gun models, so writing to it directly would recolour every gun.
        engine::GameObject& model = rt.createObject("Gun" + std::to_string(g), robot.Model.get());
        model.addComponent<engine::MeshRenderer>().setSharedMaterials(
            {material("Metal" + n), sharedGunSkin});
        robot.GunModel.emplace_back(&model);
      }
      panel->charactor.push_back(robot);
    }
  }
  // The vector owns the texture through a pointer, so the address handed out stays valid when the
  // vector grows. The same holds for material() and sprite().
  engine::Texture* texture(const std::string& n) {
    return textures.emplace_back(std::make_unique<engine::Texture>(n)).get();
  }
  engine::Material* material(const std::string& n) {
    return materials.emplace_back(std::make_unique<engine::Material>(n)).get();
  }
  engine::Sprite* sprite(const std::string& n) {
    return sprites.emplace_back(std::make_unique<engine::Sprite>(n)).get();
  }
  // Activating the root wakes the panel, and the frame lets its start-up work finish before a test
  // acts on it.
  void open() {
    root->setActive(true);
    rt.runFrame(kFrame);
  }
  const Character& robot(int r) const { return panel->charactor[static_cast<std::size_t>(r)]; }
  // Reads slot 1 of what is actually drawn, so a material belonging to this renderer alone is seen
  // instead of the shared one.
  engine::Material* gunSlot(int r, int g) const {
    return robot(r)
        .GunModel[static_cast<std::size_t>(g)]
        ->getComponent<engine::Renderer>()
        ->drawnMaterials()[1];
  }

  engine::GameObject* root = nullptr;
  CharacterCustomiztaion* panel = nullptr;
  std::vector<std::unique_ptr<engine::Texture>> textures;
  std::vector<std::unique_ptr<engine::Material>> materials;
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  std::vector<engine::Texture*> gunSkins;
  // Must stay declared after materials: members are initialised in declaration order, and this
  // initialiser already adds to that vector.
  engine::Material* sharedGunSkin = material("SharedGunSkin");
};

struct SkinCase {
  const char* name;
  bool gun;
  int skin;
  int balance;
  bool applies;
  const char* shownPrice;  // the dialog's line when it does not apply
};

class CustomisationSkins : public CustomisationTest,
                           public testing::WithParamInterface<SkinCase> {};

TEST_P(CustomisationSkins, OpenAtTheirThresholdAndCostNothing) {
  const SkinCase& c = GetParam();
  // Cash goes first because the panel already looks at the balance when it is created.
  setCash(c.balance);
  open();
  const Character& r = robot(0);
  if (c.gun) {
    // GunsDropdown acts on the gun chosen last, so a gun has to be picked first. Using 1 also
    // shows that the choice is followed.
    panel->Gun(1);
    panel->GunsDropdown(c.skin);
  } else {
    panel->Customization(c.skin);
  }
  EXPECT_EQ(cash(), c.balance) << "skins are not paid for";
  // The dialog and the skin exclude each other: it opens exactly when the skin is refused.
  EXPECT_EQ(panel->buypopup->activeSelf(), !c.applies);
  const auto skin = static_cast<std::size_t>(c.skin);
  if (c.gun)
    EXPECT_EQ(gunSlot(0, 1)->mainTexture() == gunSkins[skin], c.applies);
  else
    EXPECT_EQ(r.material->mainTexture() == r.modletexture[skin].get(), c.applies);
  // Skin 0 has neither a marker nor a price, and index skin - 1 would wrap around for it.
  if (c.skin > 0) {
    const auto& marker = c.gun ? panel->locks[skin - 1] : panel->Characterskinlocks[skin - 1];
    EXPECT_EQ(marker->activeSelf(), !c.applies);
    // The accent texture changes together with the skin, for gun skins as well as robot skins.
    EXPECT_EQ(r.gunmaterial[skin]->mainTexture() == r.guntexture[skin].get(), c.applies);
  }
  if (!c.applies) EXPECT_EQ(panel->pricetext->text(), c.shownPrice);
  EXPECT_EQ(rt.settings().hasKey("kov_charSelected"), false) << "nothing is stored";
}

// Pairs such as 19999 and 20000 pin the comparison as "at least", so a change to "more than"
// fails. The refused cases also pin the price index: robot skin 4 shows entry 8, gun skin 4 entry
// 4.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, CustomisationSkins,
    testing::Values(SkinCase{"RobotFreeSkinAtZero", false, 0, 0, true, ""},
                    SkinCase{"RobotSkin1Below", false, 1, 19999, false, "  15"},
                    SkinCase{"RobotSkin1At", false, 1, 20000, true, ""},
                    SkinCase{"RobotSkin2At", false, 2, 50000, true, ""},
                    SkinCase{"RobotSkin2Below", false, 2, 49999, false, "  16"},
                    SkinCase{"RobotSkin4Below", false, 4, 79999, false, "  18"},
                    SkinCase{"GunFreeSkinAtZero", true, 0, 0, true, ""},
                    SkinCase{"GunSkin2At", true, 2, 50000, true, ""},
                    SkinCase{"GunSkin2Below", true, 2, 49999, false, "  12"},
                    SkinCase{"GunSkin3At75000", true, 3, 75000, true, ""},
                    SkinCase{"GunSkin4Below", true, 4, 79999, false, "  14"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomisationTest, AGunSkinChangesOnlyThatGunModel) {
  setCash(90000);
  open();
  panel->Gun(0);
  panel->GunsDropdown(4);
  EXPECT_EQ(gunSlot(0, 0)->mainTexture(), gunSkins[4]);
  // The skin must land on a material of that one renderer. Written to the shared one, it would
  // show on the other robots too.
  EXPECT_EQ(sharedGunSkin->mainTexture(), nullptr) << "the shared slot material is untouched";
  EXPECT_EQ(gunSlot(1, 0)->mainTexture(), nullptr) << "another robot's gun keeps its look";
  EXPECT_TRUE(engine::Log::get().contains("SkinGunSkin4"));
  // Gun(0) also shows the chosen model and hides the robot's other one.
  EXPECT_TRUE(robot(0).GunModel[0]->activeSelf());
  EXPECT_FALSE(robot(0).GunModel[1]->activeSelf());
}

TEST_F(CustomisationTest, LockMarkersHideAtExactly80000WhenThePanelIsCreated) {
  // One above the amount is enough to leave the markers visible, so the rule is an equality and
  // not a threshold.
  for (int balance : {80000, 80001}) {
    SCOPED_TRACE(balance);
    setCash(balance);
    // The rule is applied when a panel is created, so each balance needs a new one.
    engine::GameObject& fresh = rt.createObject("Panel" + std::to_string(balance));
    fresh.setActive(false);
    auto& other = fresh.addComponent<CharacterCustomiztaion>();
    // The new panel borrows the fixture's robots, which gives it a valid roster to select from
    // when it wakes.
    other.charactor = panel->charactor;
    std::vector<engine::Handle<engine::GameObject>> markers;
    markers.reserve(4);
    for (int k = 0; k < 4; ++k)
      markers.emplace_back(&rt.createObject("M" + std::to_string(balance) + std::to_string(k)));
    other.locks = markers;
    fresh.setActive(true);
    for (const auto& marker : markers) EXPECT_EQ(marker->activeSelf(), balance != 80000);
  }
}

TEST_F(CustomisationTest, ShowsTheRobotChosenInTheSelectionWithItsSkinPictures) {
  // The choice is stored under a settings key, which the panel reads when it is shown.
  rt.settings().setInt("CharacterSelected", 2);
  open();
  EXPECT_EQ(panel->index, 2);
  EXPECT_TRUE(robot(2).Model->activeSelf());
  EXPECT_FALSE(robot(0).Model->activeSelf());
  EXPECT_EQ(panel->currentChar.material, robot(2).material);
  for (int k = 0; k < kSkins; ++k)
    EXPECT_EQ(panel->characbutton[static_cast<std::size_t>(k)]
                  ->gameObject()
                  .getComponent<engine::Image>()
                  ->sprite(),
              robot(2).characskins[static_cast<std::size_t>(k)].spr.get());
  EXPECT_EQ(panel->characterbuytext->text(), " UNLOCK PLAYER SKINS ");
  // The panel opens on the robot list; GunButton swaps the two lists and the title.
  EXPECT_FALSE(panel->gunscroll->activeSelf());
  panel->GunButton();
  EXPECT_EQ(panel->characterbuytext->text(), " UNLOCK PLAYER GUN SKINS ");
  EXPECT_TRUE(panel->gunscroll->activeSelf());
  EXPECT_FALSE(panel->characterscroll->activeSelf());

  // Hiding and showing the same panel makes it read the selection again, at once and without a
  // frame. Index 7 is past the three robots, so it falls back to 0 and robot 2 is hidden.
  root->setActive(false);
  rt.settings().setInt("CharacterSelected", 7);  // outside the roster: robot 0
  root->setActive(true);
  EXPECT_EQ(panel->index, 0);
  EXPECT_TRUE(robot(0).Model->activeSelf());
  EXPECT_FALSE(robot(2).Model->activeSelf());
}

TEST_F(CustomisationTest, ShortListsSkipTheirStepWithOneLine) {
  setCash(100000);
  // Keeps entries 0 and 1, so the dialog for robot skin 4, which needs entry 8, finds no price.
  panel->price.resize(2);
  panel->Characterskinlocks.clear();
  panel->weapons[0].availableSkins.resize(1);
  // Shortened before open(), since that is when the panel picks its current robot.
  for (Character& r : panel->charactor) {
    r.modletexture.resize(1);
    r.GunModel.resize(1);
  }
  open();
  // Called twice on purpose: the missing texture is reported once, not at every press.
  panel->Customization(3);
  panel->Customization(3);
  panel->Gun(0);
  panel->GunsDropdown(2);
  // The robot has no model at index 1, but weapons still lists two guns, so the choice itself goes
  // through.
  panel->Gun(1);
  panel->GunsDropdown(1);
  // Weapons has no gun 5, so the call leaves GunIndex at 1. The next two calls use skin numbers
  // above and below the valid range, which must not be used as an index.
  panel->Gun(5);
  panel->Customization(9);
  panel->GunsDropdown(-1);
  EXPECT_EQ(engine::Log::get().count("currentChar.modletexture has no entry 3"), 1);
  EXPECT_EQ(panel->GunIndex, 1) << "a gun outside the list is not chosen";
  // With no cash the skin is refused, which is the only way to reach the price lookup.
  setCash(0);
  panel->Customization(4);  // the dialog opens without a price entry
  EXPECT_TRUE(panel->buypopup->activeSelf());
  EXPECT_EQ(cash(), 0);
}

TEST_F(CustomisationTest, BackAndTheDialogSwitchTheConfiguredPanels) {
  std::vector<engine::Handle<engine::GameObject>> objects;
  // The order matters, because the panel addresses these by index: BuyGunsSkins hides 0 and shows
  // 3, and Back shows 1 and 2.
  for (const char* n : {"View", "Selection", "Display", "Store"}) {
    engine::GameObject& o = rt.createObject(n);
    // Only "View" starts active, so every other visible object was switched on by the panel.
    o.setActive(std::string(n) == "View");
    objects.emplace_back(&o);
  }
  panel->Objects = objects;
  open();
  panel->BuyGunsSkins();
  EXPECT_FALSE(objects[0]->activeSelf());
  EXPECT_TRUE(objects[3]->activeSelf());
  panel->Back();
  EXPECT_TRUE(objects[1]->activeSelf());
  EXPECT_TRUE(objects[2]->activeSelf());
  EXPECT_FALSE(root->activeSelf());
  // With the list empty, Back must skip its objects instead of indexing into nothing.
  panel->Objects.clear();
  panel->Back();  // logged, nothing else
  EXPECT_EQ(engine::Log::get().count("Objects has no entry 0"), 1);
}

}  // namespace
}  // namespace game
