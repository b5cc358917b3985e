/*
 * Records the chosen play mode and leads the player on to the matching panel or scene. The mode
 * lives twice: in the panel's GunIndex and in the static playMode_, which outlasts the panel.
 * SelectMode and publish write the static copy, getGunIndex refreshes it from the live panel, and
 * onDestroy saves the last value.
 */
#include "frontend/GunSelection.h"

#include <string>

#include "core/AdsManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "frontend/CanvasMenu.h"

namespace game {

namespace {
constexpr const char* kLoadingScene = "Loading";
}  // namespace

// The value is stored before it is examined, so a number outside 1 to 4 still becomes the play
// mode, although no branch acts on it.
void GunSelection::SelectMode(int gunIndex) {
  GunIndex = gunIndex;
  playMode_ = gunIndex;
  engine::log("GunSelection: play mode " + std::to_string(GunIndex) + " chosen");
  switch (static_cast<PlayMode>(GunIndex)) {
    case PlayMode::Story:
      // The story level selection takes the panel's place.
      gameObject().setActive(false);
      showMenuPanel(&CanvasMenu::storymode, "storymode");
      break;
    case PlayMode::DeathMatch:
      runtime().loadScene(kLoadingScene);
      engine::log(std::to_string(GunIndex));
      break;
    case PlayMode::HelicopterAttack:
      if (AdsManager* ads = AdsManager::Instance.get())
        ads->ShowInterstitial();
      else
        engine::log("GunSelection: no ads service; the interstitial is skipped");
      runtime().loadScene(kLoadingScene);
      // Button indexes are the mode number minus one, so mode 3 uses button 2.
      enableButtonAnimation(2);
      break;
    case PlayMode::Stunts:
      if (engine::GameObject* panel = StuntLevels.get())
        panel->setActive(true);
      else
        engine::log("GunSelection: 'StuntLevels' is not set; the stunt levels are not shown");
      enableButtonAnimation(3);
      break;
    default:
      break;
  }
}

void GunSelection::Back() {
  gameObject().setActive(false);
  showMenuPanel(&CanvasMenu::dailLevelSelection, "dailLevelSelection");
}

// `panel` is a member pointer, so the handle is read only after the menu is known to exist;
// `field` serves the log lines.
void GunSelection::showMenuPanel(engine::Handle<engine::GameObject> CanvasMenu::*panel,
                                 const char* field) {
  CanvasMenu* menu = CanvasMenu::instance.get();
  if (!menu) {
    steps_.logOnce(":CanvasMenu", std::string("no CanvasMenu; '") + field + "' is not shown");
    return;
  }
  steps_.setActive(menu->*panel, true, std::string("CanvasMenu.") + field);
}

void GunSelection::OnPlay() {
  runtime().loadScene(kLoadingScene);
}

void GunSelection::enableButtonAnimation(std::size_t index) {
  engine::Button* button = index < ModesButtons.size() ? ModesButtons[index].get() : nullptr;
  // An index past the list, an empty handle and a button without an Animator all end as null here
  // and share one log line.
  engine::Animator* animator =
      button ? button->gameObject().getComponent<engine::Animator>() : nullptr;
  if (animator)
    animator->setEnabled(true);
  else
    engine::log("GunSelection: mode button " + std::to_string(index) +
                " has no animation; nothing to enable");
}

int GunSelection::getGunIndex() {
  // GunIndex is a registered field that can change without SelectMode, so the live panel is read
  // afresh and the copy updated.
  if (GunSelection* published = instance.get()) playMode_ = published->GunIndex;
  return playMode_;
}

void GunSelection::onCreate() {
  publish();
}

void GunSelection::onFirstFrame() {
  publish();
}

void GunSelection::onDestroy() {
  // Only the published panel may save its value; an older panel destroyed after a newer one was
  // published would otherwise overwrite the newer choice.
  if (instance.get() == this) playMode_ = GunIndex;
}

// The last panel to call this wins. Its GunIndex replaces the run's mode too, so a fresh panel
// holding 0 resets the mode to None.
void GunSelection::publish() {
  instance = this;
  playMode_ = GunIndex;
}

void GunSelection::registerType(engine::TypeBuilder<GunSelection>& t) {
  t.field("GunIndex", &GunSelection::GunIndex);
  t.field("StuntLevels", &GunSelection::StuntLevels);
  t.field("ModesButtons", &GunSelection::ModesButtons);
  t.staticField("instance", &GunSelection::instance);
  t.published(&GunSelection::instance);
  t.operation("SelectMode", &GunSelection::SelectMode);
  t.operation("OnPlay", &GunSelection::OnPlay);
  t.operation("Back", &GunSelection::Back);
  t.staticOperation("getGunIndex", &GunSelection::getGunIndex);
}

void PlayModeValues::registerType(engine::TypeBuilder<PlayModeValues>& t) {
  t.constant("None", static_cast<int>(PlayMode::None));
  t.constant("Story", static_cast<int>(PlayMode::Story));
  t.constant("DeathMatch", static_cast<int>(PlayMode::DeathMatch));
  t.constant("HelicopterAttack", static_cast<int>(PlayMode::HelicopterAttack));
  t.constant("Stunts", static_cast<int>(PlayMode::Stunts));
}

}  // namespace game
