#pragma once
// The garage's customisation panel: shows the robot chosen in the robot selection with two lists
// of five skins, robot skins and gun skins. Skin 0 is free; skins 1 to 4 open while the cash
// balance is at least 20000, 50000, 70000 and 80000. Choosing an open skin puts its texture on
// the robot's shared materials (robot skins) or on the chosen gun's own model (gun skins); cash
// is not spent and nothing is stored, so a skin lasts until another is chosen or the process
// ends. A skin still locked opens the unlock dialog with its shown price (from `price`), whose
// buy button switches to the cash store.
//
// Every array the rules index (the robots, their textures and materials, the lock markers, the
// prices, the guns and their skins, the skin buttons) is bounds-checked: a missing entry skips
// its step with one log line, and a stored robot index outside the roster reads as robot 0.

#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// A robot-skin button's picture and texture.
struct CharacterSkins {
  /// Picture shown on the skin button.
  engine::Handle<engine::Sprite> spr;
  /// The skin's texture (kept for content; the panel does not use it).
  engine::Handle<engine::Texture> txture;
  /// Registers the record's fields.
  static void registerType(engine::TypeBuilder<CharacterSkins>& t);
};

/// One skin of a gun.
struct GunSkins {
  std::string name;
  /// Picture shown on the gun-skin button.
  engine::Handle<engine::Sprite> spr;
  /// The texture put on the gun's skin slot.
  engine::Handle<engine::Texture> txture;
  /// Registers the record's fields.
  static void registerType(engine::TypeBuilder<GunSkins>& t);
};

/// One gun with its skins 0 to 4.
struct GunsData {
  std::string name;
  std::vector<GunSkins> availableSkins;
  /// Registers the record's fields.
  static void registerType(engine::TypeBuilder<GunsData>& t);
};

/// One robot of the customisation view, in the robot selection's order.
struct Character {
  /// The robot's model in the customisation view.
  engine::Handle<engine::GameObject> Model;
  /// The robot's body material (shared); robot skins set its main texture.
  engine::Handle<engine::Material> material;
  /// Body textures of robot skins 0 to 4.
  std::vector<engine::Handle<engine::Texture>> modletexture;
  /// Materials whose main texture follows skins 1 to 4.
  std::vector<engine::Handle<engine::Material>> gunmaterial;
  /// The textures put on `gunmaterial`.
  std::vector<engine::Handle<engine::Texture>> guntexture;
  /// The robot's gun models, one per gun; the second material slot of each carries the gun skin.
  std::vector<engine::Handle<engine::GameObject>> GunModel;
  /// The robot's own robot-skin list.
  engine::Handle<engine::GameObject> scrolls;
  /// One entry per robot-skin button.
  std::vector<CharacterSkins> characskins;
  /// Registers the record's fields.
  static void registerType(engine::TypeBuilder<Character>& t);
};

/// The garage's skin customisation panel.
class CharacterCustomiztaion : public engine::Behaviour {
 public:
  /// Registers the fields and the operations.
  static void registerType(engine::TypeBuilder<CharacterCustomiztaion>& t);
  /// Skins per list.
  static constexpr int kSkins = 5;
  /// Cash balance at which skins 1 to 4 open (entry 0, the free skin, is unused).
  static constexpr int kThresholds[kSkins] = {0, 20000, 50000, 70000, 80000};

  /// A panel whose records and references content sets.
  CharacterCustomiztaion() = default;
  /// Copies the references and configuration.
  CharacterCustomiztaion(const CharacterCustomiztaion& other) = default;

  /// The robots.
  std::vector<Character> charactor;
  /// The record being edited; set when the panel is enabled.
  Character currentChar;
  /// The robot being edited (plain "CharacterSelected" when the panel is enabled).
  int index = 0;
  /// The gun being edited.
  int GunIndex = 0;
  /// The guns.
  std::vector<GunsData> weapons;
  /// The robot-skin list container (its animation component is enabled by the panel).
  engine::Handle<engine::GameObject> characterscroll;
  /// The gun-skin list container.
  engine::Handle<engine::GameObject> gunscroll;
  /// Robot-skin buttons and gun-skin buttons.
  std::vector<engine::Handle<engine::Button>> characbutton;
  std::vector<engine::Handle<engine::Button>> gunskinbtns;
  /// Lock markers of robot skins 1 to 4 and of gun skins 1 to 4.
  std::vector<engine::Handle<engine::GameObject>> Characterskinlocks;
  std::vector<engine::Handle<engine::GameObject>> locks;
  /// The unlock dialog and its price line.
  engine::Handle<engine::GameObject> buypopup;
  engine::Handle<engine::Text> pricetext;
  /// The list title.
  engine::Handle<engine::Text> characterbuytext;
  /// Shows the cash balance.
  engine::Handle<engine::Text> ScoreText;
  /// Prices shown in the dialog: 1..4 gun skins, 5..8 robot skins (0 unused).
  std::vector<int> price;
  /// Panels switched by `Back` and `BuyGunsSkins`: 0 hidden by both, 1 and 2 shown by `Back`,
  /// 3 shown by `BuyGunsSkins`.
  std::vector<engine::Handle<engine::GameObject>> Objects;

  /// Robot skin `i` (0..4).
  void Customization(int i);
  /// Skin `i` (0..4) of the gun `GunIndex`.
  void GunsDropdown(int i);
  /// Edits gun `j`: its skin pictures on the buttons, its model shown.
  void Gun(int j);
  /// Shows the gun-skin list.
  void GunButton();
  /// Shows the robot-skin list.
  void CharacterDropdown();
  /// Closes the unlock dialog.
  void Cancel();
  /// The unlock dialog's buy button: `Objects[0]` off, `Objects[3]` on.
  void BuyGunsSkins();
  /// The unlock dialog's video button; does nothing.
  void WatchVideo();
  /// `Objects[0]` off, `Objects[1]` and `Objects[2]` on, the panel off.
  void Back();
  /// `currentChar` := `charactor[i]` (skipped outside the roster).
  void SetCurrentChar(int i);
  /// Shows the edited robot's model and refreshes the balance.
  void setChar();
  /// `ScoreText` := the cash balance.
  void UpdateText();

 protected:
  /// Hides every gun-skin lock marker when the balance is exactly 80000.
  void onCreate() override;
  /// Re-reads the robot and the balance and shows the robot-skin list.
  void onEnable() override;

 private:
  /// Whether the balance opens skin `i`; when it does not, opens the dialog with `shownPrice`
  /// and shows `lock`.
  bool opened(int i, engine::GameObject* lock, int shownPrice);
  /// The renderer's own material in slot 1 of gun `GunIndex`'s model, or null (logged).
  engine::Material* gunSkinSlot();
  /// Entry `i` of a list field, or null after logging once that it is missing.
  template <class E>
  const E* entry(const std::vector<E>& list, int i, std::string_view what);
  void setPictures(const std::vector<engine::Handle<engine::Button>>& buttons,
                   const std::vector<engine::Handle<engine::Sprite>>& pictures);

  SceneSteps steps_{"CharacterCustomiztaion"};
};

}  // namespace game
