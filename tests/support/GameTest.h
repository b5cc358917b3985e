#pragma once
// The common set-up of tests that run the game's behaviours in a runtime built in code: every
// class registered and the registry wired to the runtime (named messages, clone references), the
// process-wide game state fresh before and after each test (level progress, the stored
// configuration, the score, the interstitial hook), the engine log captured; and the frame loop.
// Set-up particular to one test file stays in the fixture that derives from this one; a derived
// `SetUp` calls `GameTest::SetUp()` first, a derived `TearDown` calls `GameTest::TearDown()` last.

#include <gtest/gtest.h>

#include <cmath>

#include "app/Registration.h"
#include "core/GameConfiguration.h"
#include "core/Interstitial.h"
#include "core/Preferences.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "play/ScoreManager.h"

namespace game {

class GameTest : public ::testing::Test {
 protected:
  /// The step of every frame the tests run.
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    app::registerAllTypes();
    engine::TypeRegistry::get().install(rt);
    resetGameState();
    engine::Log::get().startCapture();
  }
  void TearDown() override {
    engine::Log::get().stopCapture();
    resetGameState();
  }

  /// Runs `seconds` of game time as whole frames of `kFrame` (rounded to the nearest frame).
  void run(float seconds) {
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) rt.runFrame(kFrame);
  }

  engine::Runtime rt;

 private:
  static void resetGameState() {
    Preferences::resetForTests();
    GameConfiguration::resetForTests();
    ScoreManager::Score = 0;
    setInterstitialHook({});
  }
};

}  // namespace game
