#pragma once
// The garage's robot selection panel: browses the robots one at a time (left and right, wrapping
// at both ends), shows the viewed robot's model, name, health and speed bars, and either its buy
// button with the price or its select button; buys robots with the cash balance, makes an owned
// robot the selected one (the robot the gameplay scene shows), and puts the viewed robot's
// textures on four shared materials. Its buttons lead on to the play modes, the skin
// customisation, the cash store and back to the main menu.
//
// Stored entries: prefixed "character" + index (1 = owned; robot 0 is owned from the first run),
// prefixed "charSelected" (the selected robot, absent = 0), the prefixed cash balance, and plain
// "CharacterSelected" (the robot the customisation panel edits).
//
// Chosen where the rules would let bad data through:
// - Only an owned robot is ever written as the selected robot: `Selected` on a robot that is not
//   owned shows its buy button and stores nothing, and `OnNext` on one does nothing (logged).
// - The customise button shows for every owned robot, so browsing past a robot that is not owned
//   does not take customising away for the rest of the panel's life.
// - Buying an owned robot does nothing, so one press charges once even when the buy button is
//   also wired to `BuyCharacters` in the scene beside the panel's own handler.
// - A viewed index outside the roster (set in the scene) reads as robot 0; an empty roster
//   browses nowhere. Texture arrays shorter than the roster skip that material, and a negative
//   price is refused; each of these logs one line.

#include <string>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

/// The garage's robot selection and purchase panel.
class CharacterSelection : public engine::Behaviour {
 public:
  /// One robot of the garage, in browse order.
  struct Character {
    /// The robot's display model in the garage; exactly the viewed robot's model is active.
    engine::Handle<engine::GameObject> model;
    /// Price in cash.
    int price = 0;
    /// Value of the health bar, 0..100.
    int health = 0;
    /// Value of the speed bar, 0..100.
    int speed = 0;
    /// The label that shows the robot's name.
    engine::Handle<engine::Text> Playername;
    /// The robot's name.
    std::string name;
    /// Registers the record's fields.
    static void registerType(engine::TypeBuilder<Character>& t);
  };

  /// Registers the fields and the operations.
  static void registerType(engine::TypeBuilder<CharacterSelection>& t);
  /// Maximum of the health and speed bars.
  static constexpr float kBarMax = 100;

  /// A panel whose robots and references content sets.
  CharacterSelection() = default;
  /// Copies the references and configuration.
  CharacterSelection(const CharacterSelection& other) = default;

  /// The robots, index 0 first.
  std::vector<Character> characters;
  /// The robot being viewed.
  int index = 0;
  /// Browse left and right.
  engine::Handle<engine::Button> toogleleft;
  engine::Handle<engine::Button> toogleright;
  /// The select button: shown for owned robots, not interactable while the viewed robot is the
  /// selected one.
  engine::Handle<engine::Button> next_btn;
  /// Its click calls `Selected` (may be the same button as `next_btn`).
  engine::Handle<engine::Button> Selectedbtn;
  /// The buy button; its first child's label shows the price; its click calls `BuyCharacters`.
  engine::Handle<engine::Button> purchase;
  /// The continue button (calls `OnNext`); shown only while the viewed robot is the selected one.
  engine::Handle<engine::Button> Next;
  /// Label of the select button.
  engine::Handle<engine::Text> selectedtext;
  /// The garage's robot display; hidden by `Customization`, shown by `OnNext`.
  engine::Handle<engine::GameObject> Characters;
  /// The button that leads to the skin customisation; hidden for robots that are not owned.
  engine::Handle<engine::GameObject> custmbutton;
  /// The play-mode selection panel.
  engine::Handle<engine::GameObject> Modescree;
  /// This panel's root.
  engine::Handle<engine::GameObject> characterselection;
  /// The not-enough-cash dialog.
  engine::Handle<engine::GameObject> ENOUGHCASHPANEL;
  /// Price line of the not-enough-cash dialog and of the browse display.
  engine::Handle<engine::Text> Pricetext;
  /// The cash store panel.
  engine::Handle<engine::GameObject> Storepanel;
  /// The two bars (maximum 100).
  engine::Handle<engine::Slider> speedSldr;
  engine::Handle<engine::Slider> healthSldr;
  /// Shows the cash balance after a purchase.
  engine::Handle<engine::Text> Totalscore;
  /// Textures that go with each robot, parallel to `characters`.
  std::vector<engine::Handle<engine::Texture>> CarTextures;
  std::vector<engine::Handle<engine::Texture>> STextures;
  std::vector<engine::Handle<engine::Texture>> DTextures;
  std::vector<engine::Handle<engine::Texture>> RTextures;
  /// The four shared materials the viewed robot's textures go on (`carText` is the car's).
  engine::Handle<engine::Material> carText;
  engine::Handle<engine::Material> SText;
  engine::Handle<engine::Material> DText;
  engine::Handle<engine::Material> RText;

  /// Browses to the previous robot (below 0: the last one).
  void ToggleLeft();
  /// Browses to the next robot (past the last: robot 0).
  void ToggleRight();
  /// Buys the viewed robot when the balance covers its price, else opens the not-enough-cash
  /// dialog; nothing for an owned robot.
  void BuyCharacters();
  /// Makes the viewed robot the selected one when it is owned.
  void Selected();
  /// Stores the viewed robot as selected and opens the play modes; nothing for a robot not owned.
  void OnNext();
  /// Records the viewed robot for the customisation panel and hides the garage display.
  void Customization();
  /// Hides this panel and shows the main menu.
  void back();
  /// Hides this panel and shows the cash store.
  void Store();

  /// Buttons and label for the viewed robot.
  void ConfirmCharacter();
  /// Bars and name of the viewed robot.
  void PlayerStats();
  /// The viewed robot's textures on the shared materials.
  void RobotColourTrans();

  /// Whether robot `robot` is owned (its stored entry reads 1).
  static bool owned(int robot);
  /// The stored selected robot (0 when absent).
  static int selectedRobot();

 protected:
  /// Bars' maximum, the three click handlers, then the refresh steps.
  void onFirstFrame() override;

 private:
  /// The viewed robot, or null (logged once) for an empty roster; an index outside it reads as 0.
  Character* viewed();
  /// `index` moved by `step` with wrap-around; hides the old model, refreshes, shows the new one.
  void browse(int step);
  /// Shows the buy button with the viewed robot's price and hides the select path.
  void showPurchase(const Character& robot);
  void setSelectLabel(const char* label);
  void setTexture(engine::Handle<engine::Material> CharacterSelection::*material,
                  std::vector<engine::Handle<engine::Texture>> CharacterSelection::*textures);

  SceneSteps steps_{"CharacterSelection"};
};

}  // namespace game
