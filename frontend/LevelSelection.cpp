/*
 * Carries the player from a level button to the gameplay scene. Preferences holds the shared
 * state: the unlock value decides which buttons open, and PressLevel stores the chosen level
 * there. Level passes no number on, so the choice must be stored before it runs. The expected
 * order is PressLevel, Ok, Level, enforced by keeping `play` disabled until Ok.
 */
#include "frontend/LevelSelection.h"

#include <cstddef>
#include <string>

#include "core/AdsManager.h"
#include "core/Preferences.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/CanvasMenu.h"
#include "platform/application/Application.h"

namespace game {

namespace {
/// Levels that have an objective to show.
constexpr int kObjectiveLevels = 11;
/// Delay between the interstitial and the start of "Loading".
constexpr float kStartDelay = 0.5f;
}  // namespace

void LevelSelection::onFirstFrame() {
  Preferences& progress = Preferences::Instance();
  // This must precede the read of the unlock value below; it also overwrites the stored progress,
  // not just this screen's view of it.
  if (platform::Application::get().isDevelopmentBuild())
    progress.setUnlockLevel(static_cast<int>(Levels.size()));
  const int unlocked = progress.getUnlockLevel();
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    engine::Button* button = Levels[i].get();
    if (!button) {
      engine::log("LevelSelection: level button " + std::to_string(i + 1) + " is not set");
      continue;
    }
    // The zero-based index is compared with the unlock value, so 0 opens level 1 alone and 3 opens
    // indexes 0 to 3, levels 1 to 4.
    const bool locked = static_cast<int>(i) > unlocked;
    if (engine::GameObject* lock = button->gameObject().child(kLockChild))
      lock->setActive(locked);
    else
      engine::log("LevelSelection: level button " + std::to_string(i + 1) + " has no '" +
                  kLockChild + "' child");
    button->setInteractable(!locked);
  }
  if (engine::Button* start = play.get()) start->setInteractable(false);
}

void LevelSelection::PressLevel(int levelNo) {
  Preferences::Instance().setLevel(levelNo);
  showObjective(levelNo);
  if (CanvasMenu* menu = CanvasMenu::instance.get())
    menu->BtnSound();
  else
    engine::log("LevelSelection: no CanvasMenu; the click is not played");
}

void LevelSelection::showObjective(int levelNo) {
  // Level 5 reads LevelsObjective[4]. A level outside 1 to 11 returns silently, while one inside
  // that range with no text in the list is logged.
  if (levelNo < 1 || levelNo > kObjectiveLevels) return;
  const auto index = static_cast<std::size_t>(levelNo - 1);
  if (index >= LevelsObjective.size()) {
    engine::log("LevelSelection: no objective for level " + std::to_string(levelNo));
    return;
  }
  if (engine::Text* text = Missions.get()) text->setText(LevelsObjective[index]);
  if (engine::GameObject* panel = objectivepanel.get()) panel->setActive(true);
}

void LevelSelection::Ok() {
  if (engine::Button* start = play.get()) start->setInteractable(true);
}

void LevelSelection::Level() {
  if (AdsManager* ads = AdsManager::Instance.get())
    ads->ShowInterstitial();
  else
    engine::log("LevelSelection: no ads service; the interstitial is skipped");
  // The sequence runs on its own, so Level returns before the scene is loaded.
  start(loadAfterDelay());
}

engine::Sequence LevelSelection::loadAfterDelay() {
  // Suspends only this sequence; the load happens when it resumes.
  co_await engine::wait(kStartDelay);
  runtime().loadScene("Loading");
}

void LevelSelection::registerType(engine::TypeBuilder<LevelSelection>& t) {
  t.field("Levels", &LevelSelection::Levels);
  t.field("LevelsObjective", &LevelSelection::LevelsObjective);
  t.field("Missions", &LevelSelection::Missions);
  t.field("objectivepanel", &LevelSelection::objectivepanel);
  t.field("play", &LevelSelection::play);
  t.operation("PressLevel", &LevelSelection::PressLevel);
  t.operation("Ok", &LevelSelection::Ok);
  t.operation("Level", &LevelSelection::Level);
}

}  // namespace game
