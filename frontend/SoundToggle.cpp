/*
 * Reads the stored music preference once, on the first frame, and gives the two buttons opposite
 * visibility.
 */
#include "frontend/SoundToggle.h"

#include "core/GameConfiguration.h"

namespace game {

void SoundToggle::onFirstFrame() {
  // A stored 0 means music on; any other value counts as off.
  const bool soundOn =
      GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameMusicKey) == 0;
  steps_.setActive(*this, &SoundToggle::soundOnButton, !soundOn);
  steps_.setActive(*this, &SoundToggle::soundOffButton, soundOn);
}

void SoundToggle::registerType(engine::TypeBuilder<SoundToggle>& t) {
  t.field("soundOnButton", &SoundToggle::soundOnButton);
  t.field("soundOffButton", &SoundToggle::soundOffButton);
}

}  // namespace game
