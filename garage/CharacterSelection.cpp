/*
 * Runs the garage panel around one shared number, `index`, which browsing moves and the other
 * steps read. `viewed` checks it against the roster, resets it when it is outside, and hands back
 * the record, so buying, selecting and continuing call it before they look up ownership.
 * Ownership, the selected robot and the cash balance are not cached here but read from the stored
 * preferences when needed. A browse moves `index` and then refreshes buttons, bars and textures; a
 * purchase writes the stored entries and then refreshes the buttons.
 */
#include "garage/CharacterSelection.h"

#include <cstddef>
#include <string>

#include "core/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/settings/Settings.h"
#include "frontend/CanvasMenu.h"

namespace game {

namespace {

int cash() {
  return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
}

// The index is appended in decimal, so robot 3 is stored under `characterKey` followed by "3".
// Reordering the roster would therefore hand ownership to different robots.
std::string ownershipKey(int robot) {
  return GameConfiguration::characterKey + std::to_string(robot);
}

/// Shows or hides the object that carries `button`; nothing when it is unset.
void setShown(const engine::Handle<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.get()) b->gameObject().setActive(shown);
}

void setInteractable(const engine::Handle<engine::Button>& button, bool interactable) {
  if (engine::Button* b = button.get()) b->setInteractable(interactable);
}

}  // namespace

// Only a stored 1 counts as owned. The number is not checked against the roster, so callers pass
// an index that `viewed` has already corrected.
bool CharacterSelection::owned(int robot) {
  return GameConfiguration::GetIntegerPrefsValue(ownershipKey(robot)) == 1;
}

// The stored number comes back unchecked; in this panel it is only compared with `index`, never
// used to reach into the roster.
int CharacterSelection::selectedRobot() {
  return GameConfiguration::GetIntegerPrefsValue(GameConfiguration::characterSelected);
}

// Besides returning the record, this repairs `index` itself, so code that runs after it can use
// `index` directly. The pointer goes into the `characters` vector and holds only until that vector
// is resized or replaced.
CharacterSelection::Character* CharacterSelection::viewed() {
  if (characters.empty()) {
    steps_.logNotSet(*this, &CharacterSelection::characters, "there is no robot to show");
    return nullptr;
  }
  // The sign is tested before the cast, since a negative int turns into a huge unsigned value.
  // With 5 robots, an index of 5 or -1 is reset to 0, while 4 is kept.
  if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) {
    steps_.logOnce("index", "robot " + std::to_string(index) + " is not in the roster of " +
                                std::to_string(characters.size()) + "; robot 0 is shown");
    index = 0;
  }
  return &characters[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- start-up and refresh steps

void CharacterSelection::onFirstFrame() {
  // The maximum is set before `PlayerStats` below writes the first values, so those are measured
  // against the right scale.
  for (engine::Slider* bar : {healthSldr.get(), speedSldr.get()})
    if (bar) bar->setMaxValue(kBarMax);
  // The click handlers keep a handle instead of `this`, and look the panel up again on each click;
  // once the handle no longer resolves, a click does nothing.
  const engine::Handle<CharacterSelection> self(this);
  auto handler = [self](void (CharacterSelection::*op)()) {
    // Both the handle and the member pointer are captured by value, because the handler is called
    // long after this function has returned.
    return [self, op] {
      if (CharacterSelection* panel = self.get()) (panel->*op)();
    };
  };
  if (engine::Button* b = purchase.get())
    b->addListener(handler(&CharacterSelection::BuyCharacters));
  if (engine::Button* b = Next.get()) b->addListener(handler(&CharacterSelection::OnNext));
  if (engine::Button* b = Selectedbtn.get()) b->addListener(handler(&CharacterSelection::Selected));
  ConfirmCharacter();
  PlayerStats();
  RobotColourTrans();
}

void CharacterSelection::setSelectLabel(const char* label) {
  steps_.setText(*this, &CharacterSelection::selectedtext, label);
}

// The label is reached through the buy button's first child, so that child must stay first in the
// scene. A missing button, child or text component ends in the same logged line, and the rest of
// the panel still switches to buying.
void CharacterSelection::showPurchase(const Character& robot) {
  setShown(next_btn, false);
  setShown(purchase, true);
  steps_.setActive(*this, &CharacterSelection::custmbutton, false);
  engine::Button* buy = purchase.get();
  engine::GameObject* child = buy ? buy->gameObject().child(std::size_t{0}) : nullptr;
  engine::Text* label = child ? child->getComponent<engine::Text>() : nullptr;
  if (label)
    label->setText(std::to_string(robot.price));
  else
    steps_.logOnce("purchase:Text", "the buy button has no price label; the price is not shown");
}

// Sets the buttons from two stored facts, owned and selected, giving three states: selected
// (continue button shown, select button inert), owned only (select button live), and not owned
// (buy button with price). It changes nothing in storage, so it can be called again at any time to
// bring the buttons up to date.
void CharacterSelection::ConfirmCharacter() {
  engine::log("Confirmation");
  Character* robot = viewed();
  if (!robot) return;
  if (owned(index)) {
    setShown(next_btn, true);
    setShown(purchase, false);
    // An owned robot can always be customised, also after a robot not owned was shown.
    steps_.setActive(*this, &CharacterSelection::custmbutton, true);
    const bool selected = selectedRobot() == index;
    setSelectLabel(selected ? "SELECTED" : "SELECT");
    setInteractable(next_btn, !selected);
    setShown(Next, selected);
    return;
  }
  // Viewing the selected robot leaves the select button inert; this clears that state before
  // `showPurchase` hides the button.
  setInteractable(next_btn, true);
  setSelectLabel("Select");
  setShown(Next, false);
  showPurchase(*robot);
}

// The name goes to the label held by the robot's own record, while the two bars are shared by the
// whole roster and overwritten at each refresh.
void CharacterSelection::PlayerStats() {
  Character* robot = viewed();
  if (!robot) return;
  if (engine::Slider* bar = healthSldr.get()) bar->setValue(static_cast<float>(robot->health));
  if (engine::Slider* bar = speedSldr.get()) bar->setValue(static_cast<float>(robot->speed));
  if (engine::Text* label = robot->Playername.get()) label->setText(" " + robot->name);
}

// Member pointers let one body serve the four material and texture pairs, and also let the log
// helpers identify the field concerned.
void CharacterSelection::setTexture(
    engine::Handle<engine::Material> CharacterSelection::*material,
    std::vector<engine::Handle<engine::Texture>> CharacterSelection::*textures) {
  engine::Material* shared = (this->*material).get();
  if (!shared) {
    steps_.logNotSet(*this, material, "its texture does not follow the robot");
    return;
  }
  const std::vector<engine::Handle<engine::Texture>>& list = this->*textures;
  // Each list is checked against its own length, as it may be shorter than the roster. With 5
  // robots and 3 textures, index 3 fails here and the material still shows the previous robot's
  // texture.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    steps_.logEntryNotSet(*this, textures, static_cast<std::size_t>(index < 0 ? 0 : index),
                          "the material keeps its texture");
    return;
  }
  shared->setMainTexture(list[static_cast<std::size_t>(index)]);
}

void CharacterSelection::RobotColourTrans() {
  // Called for its effect on `index` as well as for the empty roster: `setTexture` reads `index`
  // without correcting it.
  if (!viewed()) return;
  setTexture(&CharacterSelection::carText, &CharacterSelection::CarTextures);
  setTexture(&CharacterSelection::SText, &CharacterSelection::STextures);
  setTexture(&CharacterSelection::DText, &CharacterSelection::DTextures);
  setTexture(&CharacterSelection::RText, &CharacterSelection::RTextures);
}

// ---------------------------------------------------------------- browsing

void CharacterSelection::browse(int step) {
  Character* old = viewed();
  if (!old) return;
  // The old model is hidden before the new one is shown. In a roster of one robot both are the
  // same object, and the opposite order would leave it hidden.
  if (engine::GameObject* model = old->model.get()) model->setActive(false);
  // `viewed` returned a robot, so the count is at least 1 and the modulo below cannot divide by
  // zero.
  const int count = static_cast<int>(characters.size());
  // In C++ the remainder of a negative number is negative or zero, hence the added count. With 5
  // robots, stepping left from 0 gives -1, then 4; stepping right from 4 gives 5, then 0.
  index = ((index + step) % count + count) % count;
  // These three read `index`, so they must follow the move.
  ConfirmCharacter();
  PlayerStats();
  RobotColourTrans();
  Character& robot = characters[static_cast<std::size_t>(index)];
  if (engine::GameObject* model = robot.model.get())
    model->setActive(true);
  else
    steps_.logOnce("model" + std::to_string(index),
                   "robot " + std::to_string(index) + " has no model; nothing is shown for it");
  steps_.setText(*this, &CharacterSelection::Pricetext, " " + std::to_string(robot.price));
}

void CharacterSelection::ToggleRight() {
  browse(1);
  if (characters.empty()) return;
  // The right button goes inert on the last robot: with 5 robots, arriving at index 4 disables it.
  // The wrap in `browse` still applies when the operation is called by other means.
  setInteractable(toogleright, index != static_cast<int>(characters.size()) - 1);
  setInteractable(toogleleft, true);
}

void CharacterSelection::ToggleLeft() {
  browse(-1);
  if (characters.empty()) return;
  setInteractable(toogleleft, index != 0);
  setInteractable(toogleright, true);
  // Arriving back at robot 0 by this button also closes the not-enough-cash dialog.
  if (index == 0) steps_.setActive(*this, &CharacterSelection::ENOUGHCASHPANEL, false);
}

// ---------------------------------------------------------------- buying and selecting

void CharacterSelection::BuyCharacters() {
  Character* robot = viewed();
  if (!robot) return;
  if (owned(index)) return;  // Owned robots are never charged again.
  // A negative price would pass the balance test and, once negated below, be a gain: -50 would
  // become +50 cash.
  if (robot->price < 0) {
    steps_.logOnce("price" + std::to_string(index),
                   "robot " + std::to_string(index) + " has a negative price (" +
                       std::to_string(robot->price) + "); it cannot be bought");
    return;
  }
  const int balance = cash();
  // An exact balance is enough: 300 cash buys a robot priced 300.
  if (balance >= robot->price) {
    // The price is passed negated, as a change to the balance and not as the new balance.
    GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameCashKey,
                                                      -robot->price);
    GameConfiguration::SetIntegerPrefsValue(ownershipKey(index), 1);
    // The balance is read again after the charge, so the label shows the stored amount.
    steps_.setText(*this, &CharacterSelection::Totalscore, std::to_string(cash()));
    engine::log("CharacterSelection: robot " + std::to_string(index) + " bought for " +
                std::to_string(robot->price));
    // Buying stores ownership but not selection, so this normally swaps the buy button for a live
    // select button.
    ConfirmCharacter();
    return;
  }
  steps_.setActive(*this, &CharacterSelection::ENOUGHCASHPANEL, true);
  steps_.setText(*this, &CharacterSelection::Pricetext, " " + std::to_string(robot->price));
}

void CharacterSelection::Selected() {
  Character* robot = viewed();
  if (!robot) return;
  if (!owned(index)) {
    // Only an owned robot is ever stored as the selected one.
    setSelectLabel("Select");
    setShown(Next, false);
    setInteractable(next_btn, true);
    showPurchase(*robot);
    return;
  }
  // From here on the buttons are set to the same state `ConfirmCharacter` gives a selected robot,
  // without a full refresh.
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::characterSelected, index);
  setShown(Next, true);
  setShown(next_btn, true);
  setShown(purchase, false);
  setInteractable(Next, true);
  engine::log("CharacterSelection: robot " + std::to_string(index) + " selected");
  setSelectLabel("SELECTED");
  setInteractable(next_btn, false);
}

void CharacterSelection::OnNext() {
  // `viewed` must come first: it corrects `index` before `owned` reads it, and an empty roster
  // stops the test there.
  if (!viewed() || !owned(index)) {
    steps_.logOnce("OnNext", "the viewed robot is not owned; it is not taken into play");
    return;
  }
  // Stored again although the button normally shows only for the selected robot, because `OnNext`
  // is also registered as an operation and can be called without `Selected`.
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::characterSelected, index);
  steps_.setActive(*this, &CharacterSelection::Modescree, true);
  steps_.setActive(*this, &CharacterSelection::Characters, true);
}

void CharacterSelection::Customization() {
  // This entry is separate from the selected robot: customising robot 2 while robot 0 is selected
  // leaves robot 0 the one taken into play.
  runtime().settings().setInt("CharacterSelected", index);
  steps_.setActive(*this, &CharacterSelection::Characters, false);
}

void CharacterSelection::back() {
  steps_.setActive(*this, &CharacterSelection::characterselection, false);
  // The menu may be absent, so each link is checked; this panel is already hidden by then in
  // either case.
  CanvasMenu* menu = CanvasMenu::instance.get();
  engine::GameObject* mainMenu = menu ? menu->dailMainMenu.get() : nullptr;
  if (mainMenu)
    mainMenu->setActive(true);
  else
    steps_.logOnce(":CanvasMenu", "no CanvasMenu with a main menu; the main menu is not shown");
}

void CharacterSelection::Store() {
  steps_.setActive(*this, &CharacterSelection::characterselection, false);
  steps_.setActive(*this, &CharacterSelection::Storepanel, true);
}

// ---------------------------------------------------------------- registration

void CharacterSelection::Character::registerType(engine::TypeBuilder<Character>& t) {
  t.field("model", &Character::model);
  t.field("price", &Character::price);
  t.field("health", &Character::health);
  t.field("speed", &Character::speed);
  t.field("Playername", &Character::Playername);
  t.field("name", &Character::name);
}

// The strings are the names content and scripts refer to, so a C++ member can be renamed freely
// but its string cannot.
void CharacterSelection::registerType(engine::TypeBuilder<CharacterSelection>& t) {
  t.field("characters", &CharacterSelection::characters);
  t.field("index", &CharacterSelection::index);
  t.field("toogleleft", &CharacterSelection::toogleleft);
  t.field("toogleright", &CharacterSelection::toogleright);
  t.field("next_btn", &CharacterSelection::next_btn);
  t.field("Selectedbtn", &CharacterSelection::Selectedbtn);
  t.field("purchase", &CharacterSelection::purchase);
  t.field("Next", &CharacterSelection::Next);
  t.field("selectedtext", &CharacterSelection::selectedtext);
  t.field("Characters", &CharacterSelection::Characters);
  t.field("custmbutton", &CharacterSelection::custmbutton);
  t.field("Modescree", &CharacterSelection::Modescree);
  t.field("characterselection", &CharacterSelection::characterselection);
  t.field("ENOUGHCASHPANEL", &CharacterSelection::ENOUGHCASHPANEL);
  t.field("Pricetext", &CharacterSelection::Pricetext);
  t.field("Storepanel", &CharacterSelection::Storepanel);
  t.field("speedSldr", &CharacterSelection::speedSldr);
  t.field("healthSldr", &CharacterSelection::healthSldr);
  t.field("Totalscore", &CharacterSelection::Totalscore);
  t.field("CarTextures", &CharacterSelection::CarTextures);
  t.field("STextures", &CharacterSelection::STextures);
  t.field("DTextures", &CharacterSelection::DTextures);
  t.field("RTextures", &CharacterSelection::RTextures);
  t.field("carText", &CharacterSelection::carText);
  t.field("SText", &CharacterSelection::SText);
  t.field("DText", &CharacterSelection::DText);
  t.field("RText", &CharacterSelection::RText);
  t.operation("ToggleLeft", &CharacterSelection::ToggleLeft);
  t.operation("ToggleRight", &CharacterSelection::ToggleRight);
  t.operation("BuyCharacters", &CharacterSelection::BuyCharacters);
  t.operation("Selected", &CharacterSelection::Selected);
  t.operation("OnNext", &CharacterSelection::OnNext);
  t.operation("Customization", &CharacterSelection::Customization);
  t.operation("back", &CharacterSelection::back);
  t.operation("Store", &CharacterSelection::Store);
  t.operation("ConfirmCharacter", &CharacterSelection::ConfirmCharacter);
  t.operation("PlayerStats", &CharacterSelection::PlayerStats);
  t.operation("RobotColourTrans", &CharacterSelection::RobotColourTrans);
  t.staticOperation("owned", &CharacterSelection::owned);
  t.staticOperation("selectedRobot", &CharacterSelection::selectedRobot);
}

}  // namespace game
