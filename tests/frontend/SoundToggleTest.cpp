// The sound button pair shows the choice stored before a restart.
#include <gtest/gtest.h>

#include "app/Registration.h"
#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "frontend/SoundToggle.h"

namespace game {
namespace {

// Runs the toggle in a fresh runtime for each stored value and checks that one button of the pair
// is active: the "off" button for 0, where sound is on, and the "on" button for 1.
TEST(SoundToggleTest, ShowsTheButtonThatChangesTheStoredSetting) {
  app::registerAllTypes();
  for (int music : {0, 1}) {
    SCOPED_TRACE(music == 0 ? "sound on" : "sound off");
    engine::Runtime rt;
    // Written before the toggle exists, so the toggle can learn it only from storage.
    GameConfiguration::SetIntegerPrefsValue(GameConfiguration::gameMusicKey, music);
    auto& toggle = rt.createObject("Sound").addComponent<SoundToggle>();
    engine::GameObject& on = rt.createObject("SoundOn");
    engine::GameObject& off = rt.createObject("SoundOff");
    toggle.soundOnButton = &on;
    toggle.soundOffButton = &off;
    rt.runFrame(1.0f / 60);
    EXPECT_EQ(on.activeSelf(), music != 0);
    EXPECT_EQ(off.activeSelf(), music == 0);
  }
}

}  // namespace
}  // namespace game
