#pragma once
// The game manager of the gameplay scene "GamePlayRobots": it owns the life of a level in play.
// It shows the mission briefing, runs the story-mode level timer, pauses and resumes play, offers
// the settings panel with the three car-control modes, shows the game-over and level-complete
// panels and leaves the scene for the next level, a replay or the main menu. Objectives, trigger
// zones, the mission counter, the transformation controller and the player-death hook report to
// it through `instance` (`LevelComplete`, `GameOver`); buttons and scene events call the other
// operations. Content sets the references and the per-level tables `Msg` and `m_leftTime`.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// Life of a level in the gameplay scene.
class GameManager : public engine::Behaviour {
 public:
  /// Registers the fields, the published instance and the operations.
  static void registerType(engine::TypeBuilder<GameManager>& t);

  /// Text of the condition line when the level timer has run out.
  static constexpr std::string_view kTimeIsOut = "GAMEOVER!  TIME IS OUT";
  /// Briefing text when the player's car hit a person.
  static constexpr std::string_view kHitPerson = "Oh no.. You hit a person";

  /// A manager whose references content sets.
  GameManager() = default;
  /// Copies the configuration and the level state fields, not the logging state.
  GameManager(const GameManager& other) = default;
  /// The current scene's manager, published when its object is created.
  static inline engine::Handle<GameManager> instance;

  /// Pause panel.
  engine::Handle<engine::GameObject> dailPause;
  /// In-play controls and read-outs (the HUD).
  engine::Handle<engine::GameObject> dailGamePlay;
  /// Game-over panel.
  engine::Handle<engine::GameObject> dailGameOver;
  /// Level-complete panel.
  engine::Handle<engine::GameObject> dialLevelComplete;
  /// Full-screen fade/wait panel; the image on it fades.
  engine::Handle<engine::GameObject> pnWait;
  /// Settings panel with the three control-mode buttons.
  engine::Handle<engine::GameObject> pnSetting;
  /// The Next button of the level-complete panel.
  engine::Handle<engine::GameObject> nextBtn;
  /// Mission briefing panel.
  engine::Handle<engine::GameObject> msnPanel;
  /// Briefing text inside `msnPanel`.
  engine::Handle<engine::Text> gameMsgs;
  /// Reason line of the game-over and level-complete panels.
  engine::Handle<engine::Text> conditiontext;
  /// Health of the player's car left for `DamagingCar`.
  float currentHealth = 1;
  /// Full health of the player's car.
  float totalHealth = 1;
  /// Briefing text per level, index `Level` - 1.
  std::vector<std::string> Msg;
  /// Played by the horn button.
  engine::Handle<engine::AudioClip> horn;
  /// Played by the siren button.
  engine::Handle<engine::AudioClip> siren;
  /// Plays `horn` and `siren`.
  engine::Handle<engine::AudioSource> _audiosrc;
  /// Cash bonus added by `AddingScore`.
  int bsore = 150;
  /// Set once the level-complete panel has been shown; stops the level timer.
  bool isLC = false;
  /// Whole minutes of the level timer's last computed remaining time.
  int Minutes = 0;
  /// Seconds beyond `Minutes` of the level timer's last computed remaining time.
  int Seconds = 0;
  /// Timer read-out.
  engine::Handle<engine::Text> m_text;
  /// Remaining seconds per level, index `Level` - 1; counts down in story mode.
  std::vector<float> m_leftTime;

  /// Completion: Next hidden at once where there is no next level, the panel one second later.
  void LevelComplete();
  /// Game over: interstitial, time scale 0, game-over panel.
  void GameOver();
  /// Shows the briefing panel with the current level's text.
  void ShowMsnBriefing();
  /// Hides the briefing panel.
  void HideMsnBriefingNow();
  /// Pauses play (time scale 0) and shows the pause panel.
  void BtnPause();
  /// Resumes play (time scale 1) and shows the HUD again.
  void BtnResume();
  /// Opens the settings panel; play runs at a tenth of its speed meanwhile.
  void SettingBtn();
  /// Car control by steering wheel; closes the settings panel.
  void Steering();
  /// Car control by touch-screen arrows; closes the settings panel.
  void Arrows();
  /// Car control by gyro / accelerometer; closes the settings panel.
  void Accelrometer();
  /// Raises the level progress and loads "Loading".
  void NextBtn();
  /// Loads "GamePlayRobots" again.
  void BtnReplay();
  /// Loads "MainMenu".
  void BtnMainMenu();
  /// Plays `horn` once; the button is ignored.
  void HornPlay(const engine::Handle<engine::GameObject>& button);
  /// Plays `siren` once; the button is ignored.
  void SirenPlay(const engine::Handle<engine::GameObject>& button);
  /// Does nothing.
  void BtnMoreGames();
  /// Does nothing.
  void BtnRateGame();
  /// Shows the "hit a person" notice in the briefing panel.
  void KilledPerson();
  /// Takes `damage` off the car's health; game over at 0 or less.
  void DamagingCar(float damage);
  /// Adds `bsore` to the in-play cash counter.
  void AddingScore();
  /// Runs `action` after `time` seconds of scaled time, or at once when `time` is 0 or less.
  void DelayedCall(engine::Action action, float time);
  /// Whole minutes of the current level's remaining time (0 for a level without an entry).
  int GetLeftMinutes();
  /// Whole seconds of the current level's remaining time beyond its minutes.
  int GetLeftSeconds();
  /// `Minutes` * 60 + `Seconds`.
  float GetInitialTime() const;

 protected:
  /// Publishes this manager.
  void onCreate() override;
  /// Level start: wait panel fade, HUD, full health, briefing.
  void onFirstFrame() override;
  /// The story-mode level timer.
  void onFrame() override;

 private:
  engine::Sequence showLevelComplete();
  engine::Sequence callAfter(engine::Action action, float time);
  /// The current level's entry of `m_leftTime`, or null (logged once per level) without one.
  float* leftTimeOfLevel();
  /// Shows the wait panel's image at full opacity and activates the panel.
  void coverWithWaitPanel();
  /// The image of `pnWait`, or null (logged) when the panel or its image is missing.
  engine::Image* waitImage();
  /// Sets the car control mode and closes the settings panel.
  void chooseControlMode(int mode);
  /// Plays a clip once on `_audiosrc` (a missing clip or source is logged once and skipped).
  void playOnce(engine::Handle<engine::AudioClip> GameManager::*clip);

  /// What has been logged once; a copy logs afresh.
  struct Running {
    int levelWithoutTimeLogged = -1;
  };
  engine::NotCopied<Running> run_;
  SceneSteps steps_{"GameManager"};
};

}  // namespace game
