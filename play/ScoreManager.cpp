/*
 * Keeps the static Score, its on-screen text and the stored cash balance in step: loaded once,
 * then shown and stored every frame.
 */
#include "play/ScoreManager.h"

#include <string>

#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void ScoreManager::onFirstFrame() {
  scoretext = gameObject().getComponent<engine::Text>();
  Score = GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
}

void ScoreManager::onFrame() {
  if (engine::Text* text = scoretext.get()) {
    text->setText(std::to_string(Score));
  } else if (!run_->textMissingLogged) {
    run_->textMissingLogged = true;
    engine::log("ScoreManager on '" + gameObject().path() +
                "': no Text on the object; the cash counter is not shown");
  }
  // Runs even without a text. With 100 loaded and 40 added, this stores 140; a balance changed
  // elsewhere meanwhile is overwritten.
  GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameCashKey, Score);
}

void ScoreManager::registerType(engine::TypeBuilder<ScoreManager>& t) {
  t.staticField("Score", &ScoreManager::Score);
  t.field("scoretext", &ScoreManager::scoretext);
}

}  // namespace game
