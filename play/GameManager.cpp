/*
 * Runs one level from briefing to exit. The first frame resets time and health and shows the
 * briefing; onFrame then counts the story timer down. A level ends through LevelComplete, called
 * by objectives, or through GameOver, reached from the timer or from DamagingCar. The button
 * handlers switch panels and set the time scale, which is shared by the whole runtime, so a
 * handler that slows or stops it depends on a later one to restore it. Level numbers come from
 * Preferences and start at 1, while the lists they index start at 0.
 */
#include "play/GameManager.h"

#include <cstddef>
#include <utility>

#include "core/Interstitial.h"
#include "core/LevelClock.h"
#include "core/Preferences.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/GunSelection.h"
#include "platform/car/CarController.h"
#include "play/LevelManager.h"
#include "play/ScoreManager.h"

namespace game {

namespace {

constexpr float kLevelCompleteDelay = 1.0f;
constexpr float kWaitFadeSeconds = 2.0f;
// Slows the game behind the settings panel without stopping it: a scaled wait of 1 second takes 10
// real seconds at this scale.
constexpr float kSettingsTimeScale = 0.1f;
/// The last level with a next one in story mode, and in stunt mode.
constexpr int kLastLevel = 10;
constexpr int kLastStuntLevel = 5;

}  // namespace

// ---------------------------------------------------------------- level start and timer

void GameManager::onCreate() {
  instance = this;
}

void GameManager::onFirstFrame() {
  // The panel must be opaque before the fade below starts, or there would be nothing to fade from.
  if (engine::Image* image = waitImage()) image->setAlpha(1);
  runtime().setTimeScale(1);
  if (engine::Image* image = waitImage()) image->crossFadeAlpha(0, kWaitFadeSeconds, true);
  steps_.setActive(*this, &GameManager::dailGamePlay, true);
  // Replaces whatever values the two fields held before, so damage passed to DamagingCar is a
  // fraction of full health: four hits of 0.25 end the level.
  currentHealth = totalHealth = 1;
  ShowMsnBriefing();
}

void GameManager::onFrame() {
  // The gun index is compared with PlayMode values throughout, so it is what selects the mode;
  // outside story mode no time is counted.
  if (GunSelection::getGunIndex() != static_cast<int>(PlayMode::Story)) return;
  // A level without an entry has no timer at all, not even the time-out line.
  float* left = leftTimeOfLevel();
  if (!left) return;
  // Once the time is used up or isLC is set, this block is no longer entered, so the timer calls
  // GameOver at most once per countdown. An entry that is 0 or less from the start never counts,
  // and the timer never ends that level.
  if (*left > 0 && !isLC) {
    *left -= runtime().delta();
    Minutes = GetLeftMinutes();
    Seconds = GetLeftSeconds();
    if (*left > 0)
      steps_.setText(*this, &GameManager::m_text, LevelClock{Minutes, Seconds}.text());
    else
      GameOver();
  }
  // Also true in the last second of a running timer, so the game-over panel carries the reason.
  if (Minutes == 0 && Seconds == 0) {
    engine::log(std::to_string(Minutes));
    steps_.setText(*this, &GameManager::conditiontext, kTimeIsOut);
  }
}

int GameManager::GetLeftMinutes() {
  const float* left = leftTimeOfLevel();
  return left ? LevelClock::of(*left).minutes : 0;
}

int GameManager::GetLeftSeconds() {
  const float* left = leftTimeOfLevel();
  return left ? LevelClock::of(*left).seconds : 0;
}

// Adds up the Minutes and Seconds fields as they stand, 1 and 30 giving 90. The story timer
// rewrites both while it counts, so during a countdown this is the time left in whole seconds.
float GameManager::GetInitialTime() const {
  return static_cast<float>(Minutes * 60 + Seconds);
}

// Returns a pointer into m_leftTime, so the subtraction in onFrame changes the list itself; do not
// keep it across a change of the list's size. Level 1 uses entry 0, and with 5 entries level 6
// gives null. Testing for level >= 1 first keeps a negative level from turning into a huge index
// in the cast.
float* GameManager::leftTimeOfLevel() {
  const int level = Preferences::Instance().getLevel();
  if (level >= 1 && static_cast<std::size_t>(level) <= m_leftTime.size())
    return &m_leftTime[static_cast<std::size_t>(level - 1)];
  // This runs every frame, so the last level reported is remembered and the line is logged again
  // only when the level changes.
  if (run_->levelWithoutTimeLogged != level) {
    run_->levelWithoutTimeLogged = level;
    engine::log("GameManager: 'm_leftTime' has no entry for level " + std::to_string(level) +
                " (it has " + std::to_string(m_leftTime.size()) +
                "); the level timer does not run");
  }
  return nullptr;
}

// ---------------------------------------------------------------- briefing

void GameManager::ShowMsnBriefing() {
  steps_.setActive(*this, &GameManager::msnPanel, true);
  // Cleared before the range check, so a level without a briefing does not show text left from an
  // earlier message.
  steps_.setText(*this, &GameManager::gameMsgs, "");
  const int level = Preferences::Instance().getLevel();
  if (level < 1 || static_cast<std::size_t>(level) > Msg.size()) {
    engine::log("GameManager: 'Msg' has no briefing for level " + std::to_string(level) +
                " (it has " + std::to_string(Msg.size()) + "); the briefing stays empty");
    return;
  }
  steps_.setText(*this, &GameManager::gameMsgs, Msg[static_cast<std::size_t>(level - 1)]);
}

void GameManager::HideMsnBriefingNow() {
  steps_.setActive(*this, &GameManager::msnPanel, false);
}

// Shares the panel and text with the briefing, so the message replaces the briefing until
// ShowMsnBriefing writes it again.
void GameManager::KilledPerson() {
  steps_.setActive(*this, &GameManager::msnPanel, true);
  steps_.setText(*this, &GameManager::gameMsgs, kHitPerson);
}

// ---------------------------------------------------------------- end of the level

void GameManager::LevelComplete() {
  start(showLevelComplete());
  const int level = Preferences::Instance().getLevel();
  // Level 10 hides the button in every mode, level 5 only in stunt mode. This happens at once,
  // while the completion panel waits in showLevelComplete, so the button is already gone when the
  // panel appears.
  if (level == kLastLevel) steps_.setActive(*this, &GameManager::nextBtn, false);
  if (GunSelection::getGunIndex() == static_cast<int>(PlayMode::Stunts) && level == kLastStuntLevel)
    steps_.setActive(*this, &GameManager::nextBtn, false);
}

engine::Sequence GameManager::showLevelComplete() {
  // The wait runs on scaled time, so a pause holds the panel back. isLC is set only afterwards,
  // which means the story timer still counts during the wait.
  co_await engine::wait(kLevelCompleteDelay);
  steps_.setActive(*this, &GameManager::dailGamePlay, false);
  steps_.setActive(*this, &GameManager::dialLevelComplete, true);
  isLC = true;
  requestInterstitial();
}

// Stops time altogether. BtnMainMenu sets the scale back itself, while after BtnReplay it is the
// onFirstFrame of the newly loaded manager that does so.
void GameManager::GameOver() {
  requestInterstitial();
  runtime().setTimeScale(0);
  engine::log("Game Over");
  steps_.setActive(*this, &GameManager::dailGamePlay, false);
  steps_.setActive(*this, &GameManager::dailGameOver, true);
}

void GameManager::DamagingCar(float damage) {
  currentHealth -= damage;
  if (currentHealth <= 0) GameOver();
}

void GameManager::AddingScore() {
  ScoreManager::Score += bsore;
}

// ---------------------------------------------------------------- pause and settings

void GameManager::BtnPause() {
  runtime().setTimeScale(0);
  steps_.setActive(*this, &GameManager::dailPause, true);
  steps_.setActive(*this, &GameManager::dailGamePlay, false);
  requestInterstitial();
}

void GameManager::BtnResume() {
  runtime().setTimeScale(1);
  steps_.setActive(*this, &GameManager::dailGamePlay, true);
  steps_.setActive(*this, &GameManager::dailPause, false);
}

void GameManager::SettingBtn() {
  runtime().setTimeScale(kSettingsTimeScale);
  steps_.setActive(*this, &GameManager::pnSetting, true);
}

void GameManager::Steering() {
  chooseControlMode(platform::CarController::kSteeringWheel);
}

void GameManager::Arrows() {
  chooseControlMode(platform::CarController::kTouchArrows);
}

void GameManager::Accelrometer() {
  chooseControlMode(platform::CarController::kGyro);
}

// Closes the settings panel opened by SettingBtn and returns to full speed, whatever the scale was
// before. The mode is a static of CarController, so it is not tied to one car.
void GameManager::chooseControlMode(int mode) {
  platform::CarController::mobileControlMode = mode;
  steps_.setActive(*this, &GameManager::pnSetting, false);
  runtime().setTimeScale(1);
}

// ---------------------------------------------------------------- leaving the scene

void GameManager::NextBtn() {
  runtime().setTimeScale(1);
  steps_.setActive(*this, &GameManager::dialLevelComplete, false);
  coverWithWaitPanel();
  Preferences& progress = Preferences::Instance();
  progress.setLevel(progress.getLevel() + 1);
  std::size_t levelCount = 0;
  if (auto* levels = runtime().findObjectOfType<LevelManager>(true))
    levelCount = levels->Levels.size();
  else
    engine::log("GameManager: no LevelManager in the scene; 'UnlockLevel' is not raised");
  // The unlocked level rises by one per call and stops at the number of levels: with 10 levels, 3
  // becomes 4 and 10 stays 10. Without a LevelManager the count is 0, so the test fails for any
  // unlocked level from 0 up.
  if (progress.getUnlockLevel() < static_cast<int>(levelCount))
    progress.setUnlockLevel(progress.getUnlockLevel() + 1);
  runtime().loadScene("Loading");
}

void GameManager::BtnReplay() {
  requestInterstitial();
  // The time scale is left as it is here; onFirstFrame sets it to 1 when a game manager starts.
  runtime().loadScene("GamePlayRobots");
}

void GameManager::BtnMainMenu() {
  requestInterstitial();
  runtime().setTimeScale(1);
  coverWithWaitPanel();
  runtime().loadScene("MainMenu");
}

void GameManager::coverWithWaitPanel() {
  // The opening fade took this image to clear, so activating the panel alone would not hide the
  // scene.
  if (engine::Image* image = waitImage()) image->setAlpha(1);
  steps_.setActive(*this, &GameManager::pnWait, true);
}

// ---------------------------------------------------------------- sounds, links, delayed calls

void GameManager::HornPlay(const engine::Handle<engine::GameObject>& /*button*/) {
  playOnce(&GameManager::horn);
}

void GameManager::SirenPlay(const engine::Handle<engine::GameObject>& /*button*/) {
  playOnce(&GameManager::siren);
}

void GameManager::BtnMoreGames() {}

void GameManager::BtnRateGame() {}

void GameManager::DelayedCall(engine::Action action, float time) {
  if (!action) {
    engine::log("GameManager: DelayedCall without an action; nothing is called");
    return;
  }
  // A time of 0 or less runs the action inside this call, before it returns. Otherwise the action
  // is moved into callAfter, whose by-value parameter keeps it alive across the wait.
  if (time > 0)
    start(callAfter(std::move(action), time));
  else
    action();
}

engine::Sequence GameManager::callAfter(engine::Action action, float time) {
  co_await engine::wait(time);
  action();
}

// ---------------------------------------------------------------- references

engine::Image* GameManager::waitImage() {
  engine::GameObject* panel = steps_.get(*this, &GameManager::pnWait);
  if (!panel) return nullptr;
  auto* image = panel->getComponent<engine::Image>();
  if (!image)
    steps_.logNotSet(std::string(SceneSteps::nameOf(*this, &GameManager::pnWait)) + "'s Image");
  return image;
}

// Takes the clip as a member pointer rather than a handle, so that logNotSet can tell which field
// is unset. The source is checked first, so with both missing only the source is reported.
void GameManager::playOnce(engine::Handle<engine::AudioClip> GameManager::*clip) {
  engine::AudioSource* source = _audiosrc.get();
  if (!source)
    steps_.logNotSet(*this, &GameManager::_audiosrc);
  else if (!(this->*clip))
    steps_.logNotSet(*this, clip);
  else
    source->playOneShot(*(this->*clip));
}

// ---------------------------------------------------------------- registration

void GameManager::registerType(engine::TypeBuilder<GameManager>& t) {
  // The strings repeat the member names exactly, uneven spellings included, such as dailPause
  // beside dialLevelComplete. Renaming a member does not rename its string, and changing a string
  // changes the name it is registered under.
  t.staticField("instance", &GameManager::instance);
  t.published(&GameManager::instance);
  t.field("dailPause", &GameManager::dailPause);
  t.field("dailGamePlay", &GameManager::dailGamePlay);
  t.field("dailGameOver", &GameManager::dailGameOver);
  t.field("dialLevelComplete", &GameManager::dialLevelComplete);
  t.field("pnWait", &GameManager::pnWait);
  t.field("pnSetting", &GameManager::pnSetting);
  t.field("nextBtn", &GameManager::nextBtn);
  t.field("msnPanel", &GameManager::msnPanel);
  t.field("gameMsgs", &GameManager::gameMsgs);
  t.field("conditiontext", &GameManager::conditiontext);
  t.field("currentHealth", &GameManager::currentHealth);
  t.field("totalHealth", &GameManager::totalHealth);
  t.field("Msg", &GameManager::Msg);
  t.field("horn", &GameManager::horn);
  t.field("siren", &GameManager::siren);
  t.field("_audiosrc", &GameManager::_audiosrc);
  t.field("bsore", &GameManager::bsore);
  t.field("isLC", &GameManager::isLC);
  t.field("Minutes", &GameManager::Minutes);
  t.field("Seconds", &GameManager::Seconds);
  t.field("m_text", &GameManager::m_text);
  t.field("m_leftTime", &GameManager::m_leftTime);
  t.operation("LevelComplete", &GameManager::LevelComplete);
  t.operation("GameOver", &GameManager::GameOver);
  t.operation("ShowMsnBriefing", &GameManager::ShowMsnBriefing);
  t.operation("HideMsnBriefingNow", &GameManager::HideMsnBriefingNow);
  t.operation("BtnPause", &GameManager::BtnPause);
  t.operation("BtnResume", &GameManager::BtnResume);
  t.operation("SettingBtn", &GameManager::SettingBtn);
  t.operation("Steering", &GameManager::Steering);
  t.operation("Arrows", &GameManager::Arrows);
  t.operation("Accelrometer", &GameManager::Accelrometer);
  t.operation("NextBtn", &GameManager::NextBtn);
  t.operation("BtnReplay", &GameManager::BtnReplay);
  t.operation("BtnMainMenu", &GameManager::BtnMainMenu);
  t.operation("HornPlay", &GameManager::HornPlay);
  t.operation("SirenPlay", &GameManager::SirenPlay);
  t.operation("BtnMoreGames", &GameManager::BtnMoreGames);
  t.operation("BtnRateGame", &GameManager::BtnRateGame);
  t.operation("KilledPerson", &GameManager::KilledPerson);
  t.operation("DamagingCar", &GameManager::DamagingCar);
  t.operation("AddingScore", &GameManager::AddingScore);
  t.operation("DelayedCall", &GameManager::DelayedCall);
  t.operation("GetLeftMinutes", &GameManager::GetLeftMinutes);
  t.operation("GetLeftSeconds", &GameManager::GetLeftSeconds);
  t.operation("GetInitialTime", &GameManager::GetInitialTime);
}

}  // namespace game
