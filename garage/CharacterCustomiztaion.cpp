/*
 * Edits robot and gun skins from content-filled records. Enabling the panel reads the stored robot
 * index, copies that record into `currentChar` and fills the robot-skin list. The button
 * operations then work on `currentChar` and `GunIndex`, so `Gun` has to run before `GunsDropdown`
 * for a skin to land on another gun. Both skin operations send indices above 0 through `opened`,
 * which compares the balance with `kThresholds` and switches the popup and lock marker.
 */
#include "garage/CharacterCustomiztaion.h"

#include <cstddef>
#include <string>

#include "core/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

// Asks for the balance again at each call and keeps no copy here, so every threshold test uses the
// current value.
int cash() {
  return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
}

// An unset handle is skipped silently, whereas a missing list slot is logged by `entry`.
void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->setActive(active);
}

// Changes the material object itself, so everything drawn with that same material changes too.
void setTexture(const engine::Handle<engine::Material>& material,
                const engine::Handle<engine::Texture>& texture) {
  if (engine::Material* m = material.get()) m->setMainTexture(texture);
}

std::string textureName(const engine::Handle<engine::Texture>& texture) {
  const engine::Texture* t = texture.get();
  return t ? t->name() : std::string("(none)");
}

}  // namespace

template <class E>
const E* CharacterCustomiztaion::entry(const std::vector<E>& list, int i, std::string_view what) {
  // The sign test must come before the cast, because a negative `int` would become a huge
  // `size_t`. The returned pointer aims into `list` and is valid only while that vector is not
  // resized or reassigned.
  if (i >= 0 && static_cast<std::size_t>(i) < list.size())
    return &list[static_cast<std::size_t>(i)];
  // The key joins list name and index, so each missing slot gets its own single log line, for
  // example `price[6]`.
  steps_.logOnce(std::string(what) + "[" + std::to_string(i) + "]",
                 std::string(what) + " has no entry " + std::to_string(i) + " (it holds " +
                     std::to_string(list.size()) + "); that step is skipped");
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void CharacterCustomiztaion::onCreate() {
  // Exactly the top threshold hides the gun-skin markers; other balances leave them to clicks.
  if (cash() == kThresholds[kSkins - 1])
    for (const engine::Handle<engine::GameObject>& marker : locks) setActive(marker, false);
}

void CharacterCustomiztaion::onEnable() {
  index = runtime().settings().getInt("CharacterSelected", 0);
  // With three robots, a stored 3 or -1 falls back to 0. An empty roster also ends up at 0, and
  // the later `entry` calls then return null and skip their steps.
  if (index < 0 || static_cast<std::size_t>(index) >= charactor.size()) {
    steps_.logOnce("index" + std::to_string(index),
                   "robot " + std::to_string(index) + " is not in the roster of " +
                       std::to_string(charactor.size()) + "; robot 0 is edited");
    index = 0;
  }
  // `setChar` only shows a model and hides none, so without this pass the robot edited before
  // would stay visible beside the new one.
  for (const Character& robot : charactor) setActive(robot.Model, false);
  setChar();
  CharacterDropdown();
}

void CharacterCustomiztaion::setChar() {
  if (const Character* robot = entry(charactor, index, "charactor")) {
    if (engine::GameObject* model = robot->Model.get())
      model->setActive(true);
    else
      steps_.logOnce("Model" + std::to_string(index),
                     "robot " + std::to_string(index) + " has no Model; nothing is shown");
    // This is a copy of the record, so later changes to the roster entry do not reach
    // `currentChar` until it is assigned again.
    currentChar = *robot;
  }
  if (engine::GameObject* list = characterscroll.get())
    if (auto* animation = list->getComponent<engine::Animator>()) animation->setEnabled(true);
  UpdateText();
}

void CharacterCustomiztaion::UpdateText() {
  steps_.setText(*this, &CharacterCustomiztaion::ScoreText, std::to_string(cash()));
}

// Replaces only the edited record: `index` and the visible model stay, and a later `setChar`
// copies the robot at `index` again.
void CharacterCustomiztaion::SetCurrentChar(int i) {
  if (const Character* robot = entry(charactor, i, "charactor")) currentChar = *robot;
}

// ---------------------------------------------------------------- lists

void CharacterCustomiztaion::setPictures(
    const std::vector<engine::Handle<engine::Button>>& buttons,
    const std::vector<engine::Handle<engine::Sprite>>& pictures) {
  // `k` advances over unset buttons too, so picture `k` stays paired with button `k`. With five
  // buttons and three pictures, buttons 3 and 4 keep their sprites; surplus pictures are ignored.
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    engine::Button* button = buttons[k].get();
    engine::Image* face = button ? button->gameObject().getComponent<engine::Image>() : nullptr;
    if (!face) continue;
    if (k < pictures.size())
      face->setSprite(pictures[k]);
    else
      steps_.logOnce("picture" + std::to_string(k),
                     "skin button " + std::to_string(k) + " has no picture; it keeps its own");
  }
}

void CharacterCustomiztaion::CharacterDropdown() {
  steps_.setText(*this, &CharacterCustomiztaion::characterbuytext, " UNLOCK PLAYER SKINS ");
  const Character* robot = entry(charactor, index, "charactor");
  if (robot) setActive(robot->scrolls, true);
  steps_.setActive(*this, &CharacterCustomiztaion::characterscroll, true);
  steps_.setActive(*this, &CharacterCustomiztaion::gunscroll, false);
  // Leaving only now lets the list and its title switch even when the robot is missing; just the
  // pictures are left as they were.
  if (!robot) return;
  std::vector<engine::Handle<engine::Sprite>> pictures;
  for (const CharacterSkins& skin : robot->characskins) pictures.push_back(skin.spr);
  setPictures(characbutton, pictures);
}

// Swaps the containers and the title only; the button pictures and the visible gun model are set
// by `Gun`.
void CharacterCustomiztaion::GunButton() {
  steps_.setActive(*this, &CharacterCustomiztaion::gunscroll, true);
  steps_.setActive(*this, &CharacterCustomiztaion::characterscroll, false);
  steps_.setText(*this, &CharacterCustomiztaion::characterbuytext, " UNLOCK PLAYER GUN SKINS ");
}

void CharacterCustomiztaion::Gun(int j) {
  const GunsData* gun = entry(weapons, j, "weapons");
  // Leaving before `GunIndex` is assigned keeps the previous gun selected when `j` is out of
  // range.
  if (!gun) return;
  GunIndex = j;
  std::vector<engine::Handle<engine::Sprite>> pictures;
  for (const GunSkins& skin : gun->availableSkins) pictures.push_back(skin.spr);
  setPictures(gunskinbtns, pictures);
  // All gun models of this robot go off first, so at most model `j` is left showing; if the robot
  // has no entry `j`, none is.
  for (const engine::Handle<engine::GameObject>& model : currentChar.GunModel)
    setActive(model, false);
  if (const auto* model = entry(currentChar.GunModel, j, "currentChar.GunModel"))
    setActive(*model, true);
}

// ---------------------------------------------------------------- skins

bool CharacterCustomiztaion::opened(int i, engine::GameObject* lock, int shownPrice) {
  // The limit is inclusive: 20000 opens skin 1 and 19999 does not. `kThresholds` is indexed
  // unchecked, so callers must pass 0 to 4, which both check on entry.
  if (cash() >= kThresholds[i]) {
    if (lock) lock->setActive(false);
    // Closes a popup that an earlier click on a locked skin may have left open.
    steps_.setActive(*this, &CharacterCustomiztaion::buypopup, false);
    return true;
  }
  steps_.setActive(*this, &CharacterCustomiztaion::buypopup, true);
  if (lock) lock->setActive(true);
  // The price is display text only; the decision above rests on `kThresholds`, so changing `price`
  // does not change when a skin opens.
  steps_.setText(*this, &CharacterCustomiztaion::pricetext, "  " + std::to_string(shownPrice));
  return false;
}

void CharacterCustomiztaion::Customization(int i) {
  if (i < 0 || i >= kSkins) return;
  const auto* body = entry(currentChar.modletexture, i, "currentChar.modletexture");
  // Skin 0 returns before `opened`, so it needs no balance and touches neither the popup nor a
  // lock marker.
  if (i == 0) {
    if (body) setTexture(currentChar.material, *body);
    return;
  }
  // Lock markers start at skin 1 and robot-skin prices at entry 5: skin 2 uses marker 1 and
  // `price[6]`. A missing marker is passed as null and a missing price as 0, so the threshold test
  // still runs.
  const auto* lock = entry(Characterskinlocks, i - 1, "Characterskinlocks");
  const int* shown = entry(price, i + 4, "price");
  if (!opened(i, lock ? lock->get() : nullptr, shown ? *shown : 0)) return;
  const auto* material = entry(currentChar.gunmaterial, i, "currentChar.gunmaterial");
  const auto* texture = entry(currentChar.guntexture, i, "currentChar.guntexture");
  if (material && texture) setTexture(*material, *texture);
  if (body) setTexture(currentChar.material, *body);
}

engine::Material* CharacterCustomiztaion::gunSkinSlot() {
  const auto* model = entry(currentChar.GunModel, GunIndex, "currentChar.GunModel");
  engine::GameObject* gun = model ? model->get() : nullptr;
  auto* renderer = gun ? gun->getComponent<engine::Renderer>() : nullptr;
  if (!renderer) {
    // When `model` is null, `entry` has already logged it; this message covers an unset handle or
    // an object without a renderer.
    if (model)
      steps_.logOnce(
          "GunModel:Renderer" + std::to_string(GunIndex),
          "gun model " + std::to_string(GunIndex) + " has no renderer; its skin is not shown");
    return nullptr;
  }
  std::vector<engine::Material*> own = renderer->materials();
  // The size test has to come first, since a renderer with a single material has no element 1 to
  // read.
  if (own.size() < 2 || !own[1]) {
    steps_.logOnce(
        "GunModel:slot" + std::to_string(GunIndex),
        "gun model " + std::to_string(GunIndex) + " has no second material; its skin is not shown");
    return nullptr;
  }
  return own[1];
}

void CharacterCustomiztaion::GunsDropdown(int i) {
  if (i < 0 || i >= kSkins) return;
  const GunsData* gun = entry(weapons, GunIndex, "weapons");
  const GunSkins* skin = gun ? entry(gun->availableSkins, i, "weapons.availableSkins") : nullptr;
  // A missing skin gives a null texture, which the log line at the end prints as `(none)`.
  const engine::Handle<engine::Texture> texture = skin ? skin->txture : nullptr;
  if (i > 0) {
    // Gun-skin prices start at entry 1, unlike those of robot skins: skin 3 uses marker 2 and
    // `price[3]`, where robot skin 3 uses `price[7]`.
    const auto* lock = entry(locks, i - 1, "locks");
    const int* shown = entry(price, i, "price");
    if (opened(i, lock ? lock->get() : nullptr, shown ? *shown : 0)) {
      const auto* material = entry(currentChar.gunmaterial, i, "currentChar.gunmaterial");
      const auto* follows = entry(currentChar.guntexture, i, "currentChar.guntexture");
      if (material && follows) setTexture(*material, *follows);
      // Testing `skin` first keeps a missing entry from overwriting the slot's texture with null.
      if (engine::Material* slot = skin ? gunSkinSlot() : nullptr) slot->setMainTexture(texture);
    }
  } else if (engine::Material* slot = skin ? gunSkinSlot() : nullptr) {
    slot->setMainTexture(texture);
  }
  // Reached for locked skins as well, so this line shows which skin was clicked, not that it was
  // applied.
  engine::log("Skin" + textureName(texture));
}

// ---------------------------------------------------------------- panels

void CharacterCustomiztaion::Cancel() {
  steps_.setActive(*this, &CharacterCustomiztaion::buypopup, false);
}

void CharacterCustomiztaion::BuyGunsSkins() {
  if (const auto* hidden = entry(Objects, 0, "Objects")) setActive(*hidden, false);
  if (const auto* store = entry(Objects, 3, "Objects")) setActive(*store, true);
}

void CharacterCustomiztaion::WatchVideo() {}

void CharacterCustomiztaion::Back() {
  // Each slot is looked up separately, so a missing one does not stop the others from switching.
  if (const auto* hidden = entry(Objects, 0, "Objects")) setActive(*hidden, false);
  for (int k : {1, 2})
    if (const auto* shown = entry(Objects, k, "Objects")) setActive(*shown, true);
  // The panel's own object goes off last, after the panels that replace it have been switched on.
  gameObject().setActive(false);
}

// ---------------------------------------------------------------- registration

void CharacterSkins::registerType(engine::TypeBuilder<CharacterSkins>& t) {
  // Content refers to fields by these strings, so their spelling, odd or not, has to match the
  // content files.
  t.field("spr", &CharacterSkins::spr);
  t.field("txture", &CharacterSkins::txture);
}

void GunSkins::registerType(engine::TypeBuilder<GunSkins>& t) {
  t.field("name", &GunSkins::name);
  t.field("spr", &GunSkins::spr);
  t.field("txture", &GunSkins::txture);
}

void GunsData::registerType(engine::TypeBuilder<GunsData>& t) {
  t.field("name", &GunsData::name);
  t.field("availableSkins", &GunsData::availableSkins);
}

void Character::registerType(engine::TypeBuilder<Character>& t) {
  t.field("Model", &Character::Model);
  t.field("material", &Character::material);
  t.field("modletexture", &Character::modletexture);
  // Entry 0 of `gunmaterial` and `guntexture` is never read, because both skin operations use
  // these lists only for skins 1 to 4. It still has to be there so that skin 1 sits at index 1.
  t.field("gunmaterial", &Character::gunmaterial);
  t.field("guntexture", &Character::guntexture);
  t.field("GunModel", &Character::GunModel);
  t.field("scrolls", &Character::scrolls);
  t.field("characskins", &Character::characskins);
}

void CharacterCustomiztaion::registerType(engine::TypeBuilder<CharacterCustomiztaion>& t) {
  t.field("charactor", &CharacterCustomiztaion::charactor);
  // A content value here lasts only until `setChar` or `SetCurrentChar` copies a roster entry over
  // it; `index` is likewise replaced on enabling, while `GunIndex` holds until `Gun` runs.
  t.field("currentChar", &CharacterCustomiztaion::currentChar);
  t.field("index", &CharacterCustomiztaion::index);
  t.field("GunIndex", &CharacterCustomiztaion::GunIndex);
  t.field("weapons", &CharacterCustomiztaion::weapons);
  t.field("characterscroll", &CharacterCustomiztaion::characterscroll);
  t.field("gunscroll", &CharacterCustomiztaion::gunscroll);
  t.field("characbutton", &CharacterCustomiztaion::characbutton);
  t.field("gunskinbtns", &CharacterCustomiztaion::gunskinbtns);
  t.field("Characterskinlocks", &CharacterCustomiztaion::Characterskinlocks);
  t.field("locks", &CharacterCustomiztaion::locks);
  t.field("buypopup", &CharacterCustomiztaion::buypopup);
  t.field("pricetext", &CharacterCustomiztaion::pricetext);
  t.field("characterbuytext", &CharacterCustomiztaion::characterbuytext);
  t.field("ScoreText", &CharacterCustomiztaion::ScoreText);
  t.field("price", &CharacterCustomiztaion::price);
  t.field("Objects", &CharacterCustomiztaion::Objects);
  t.operation("Customization", &CharacterCustomiztaion::Customization);
  t.operation("GunsDropdown", &CharacterCustomiztaion::GunsDropdown);
  t.operation("Gun", &CharacterCustomiztaion::Gun);
  t.operation("GunButton", &CharacterCustomiztaion::GunButton);
  t.operation("CharacterDropdown", &CharacterCustomiztaion::CharacterDropdown);
  t.operation("Cancel", &CharacterCustomiztaion::Cancel);
  t.operation("BuyGunsSkins", &CharacterCustomiztaion::BuyGunsSkins);
  t.operation("WatchVideo", &CharacterCustomiztaion::WatchVideo);
  t.operation("Back", &CharacterCustomiztaion::Back);
  t.operation("SetCurrentChar", &CharacterCustomiztaion::SetCurrentChar);
  t.operation("setChar", &CharacterCustomiztaion::setChar);
  t.operation("UpdateText", &CharacterCustomiztaion::UpdateText);
}

}  // namespace game
