#include "frontend/SoundToggle.h"

#include "core/GameConfiguration.h"

namespace game {

void SoundToggle::onFirstFrame() {
  const bool soundOn =
      GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameMusicKey) == 0;
  steps_.setActive(soundOnButton, !soundOn, "soundOnButton");
  steps_.setActive(soundOffButton, soundOn, "soundOffButton");
}

void SoundToggle::registerType(engine::TypeBuilder<SoundToggle>& t) {
  t.field("soundOnButton", &SoundToggle::soundOnButton);
  t.field("soundOffButton", &SoundToggle::soundOffButton);
}

}  // namespace game
