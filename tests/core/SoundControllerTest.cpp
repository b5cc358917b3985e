// The sound switch: the music entry read once at start decides the sibling audio source.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "core/SoundController.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/settings/Settings.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Checks how the "kov_music" entry switches the audio source that sits on the same object as a
// SoundController. An absent entry or 0 leaves the music on, and the other values tried turn it
// off. The controller reads the entry in its first frame, which startMusicObject() runs, so a test
// stores the entry before calling it; a later change has no effect.
class SoundControllerTest : public GameTest {
 protected:
  /// An object with an enabled audio source and a sound controller, started.
  engine::AudioSource& startMusicObject() {
    auto& object = rt.createObject("Music");
    auto& source = object.addComponent<engine::AudioSource>();
    controller = &object.addComponent<SoundController>();
    rt.runFrame(kFrame);
    return source;
  }

  // Null until startMusicObject() has run; the component itself belongs to the "Music" object.
  SoundController* controller = nullptr;
};

struct MusicCase {
  const char* name;
  // An empty optional leaves the entry unwritten, which is a different case from a stored 0
  // although both leave the music on.
  std::optional<int> music;
  bool enabled;
};
void PrintTo(const MusicCase& c, std::ostream* os) {
  *os << c.name;
}

class SoundControllerMusic : public SoundControllerTest,
                             public testing::WithParamInterface<MusicCase> {};

TEST_P(SoundControllerMusic, DecidesTheAudioSource) {
  if (GetParam().music) rt.settings().setInt("kov_music", *GetParam().music);
  EXPECT_EQ(startMusicObject().enabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Start, SoundControllerMusic,
                         testing::Values(MusicCase{"FreshInstall", std::nullopt, true},
                                         MusicCase{"On", 0, true}, MusicCase{"Off", 1, false},
                                         MusicCase{"AnyNonZeroIsOff", -3, false}),
                         [](const testing::TestParamInfo<MusicCase>& info) {
                           return info.param.name;
                         });

TEST_F(SoundControllerTest, MusicLeftDisabledToPlayOnEnableStartsOnlyWithSoundOn) {
  // Declared outside the loop so that the clip outlives both runtimes whose sources point to it.
  engine::AudioClip song("LevelMusic", 16);
  for (int music : {0, 1}) {
    SCOPED_TRACE(music);
    // A new runtime for each value, so that the source and controller of the first round cannot
    // influence the second.
    engine::Runtime local;
    local.settings().setInt("kov_music", music);
    auto& object = local.createObject("Music");
    auto& source = object.addComponent<engine::AudioSource>();
    source.setClip(&song);
    source.setLoop(true);
    source.setPlayOnEnable(true);
    // With play-on-enable set, the source must stay off until the controller decides. With entry 0
    // the controller enables it and exactly one play request follows; with entry 1 there is none.
    source.setEnabled(false);
    object.addComponent<SoundController>();
    local.runFrame(kFrame);
    EXPECT_EQ(source.requests(), music == 0 ? 1u : 0u) << "never started with sound off";
    EXPECT_EQ(source.isPlaying(), music == 0);
  }
}

TEST_F(SoundControllerTest, LaterChangeOfTheEntryIsIgnored) {
  rt.settings().setInt("kov_music", 1);
  engine::AudioSource& source = startMusicObject();
  ASSERT_FALSE(source.enabled());

  rt.settings().setInt("kov_music", 0);
  // Switching the controller off and on must not make it read the entry again, although the entry
  // now says that music is on.
  controller->setEnabled(false);
  controller->setEnabled(true);
  rt.runFrame(kFrame);

  EXPECT_FALSE(source.enabled());
}

TEST_F(SoundControllerTest, MissingAudioSourceIsLoggedNotFatal) {
  // No source is added here, so the controller starts without a sibling to switch and has to get
  // through the frame with just a log line.
  rt.createObject("Silent").addComponent<SoundController>();
  rt.runFrame(kFrame);
  EXPECT_TRUE(engine::Log::get().contains("no AudioSource"));
}

}  // namespace
}  // namespace game
