/*
 * Reads the stored music entry once, on the first frame, and switches the audio source beside it
 * to match.
 */
#include "core/SoundController.h"

#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"

namespace game {

void SoundController::onFirstFrame() {
  const int music = GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameMusicKey);
  auto* source = gameObject().getComponent<engine::AudioSource>();
  if (!source) {
    engine::log("SoundController on '" + gameObject().path() +
                "': no AudioSource on the object; the music setting is not applied");
    return;
  }
  // The entry is inverted: 0 enables the source, 1 or another value disables it.
  source->setEnabled(music == 0);
}

void SoundController::registerType(engine::TypeBuilder<SoundController>& /*t*/) {}

}  // namespace game
