// The "Loading" bridge with scenes built in code: a load that is built at once fills the bar in
// one second and is then let in; a slow load creeps in 1.5-second steps; an unknown scene stays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "platform/tween/Tween.h"
#include "play/Loading.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class LoadingTest : public GameTest {
 protected:
  void TearDown() override {
    platform::Tween::cancelAll(rt);
    GameTest::TearDown();
  }

  /// "Loading" with a bar at 0 that loads `target`; "GamePlayRobots" of `units` objects.
  void makeScenes(const std::string& target, std::size_t units) {
    rt.catalogue().add("Loading", [target] {
      return std::make_unique<engine::FunctionSceneSource>(
          std::vector<std::function<void(engine::Scene&)>>{[target](engine::Scene& s) {
            engine::GameObject& root = s.createObject("LoadingRoot");
            auto& bar = s.createObject("Bar", &root).addComponent<engine::Image>();
            bar.setFillAmount(0);
            auto& loading = root.addComponent<Loading>();
            loading.sceneToLoad = target;
            loading.fillImag = &bar;
          }});
    });
    rt.catalogue().add("GamePlayRobots", [units] {
      std::vector<std::function<void(engine::Scene&)>> build;
      for (std::size_t i = 0; i < units; ++i)
        build.push_back([i](engine::Scene& s) { s.createObject("Part" + std::to_string(i)); });
      return std::make_unique<engine::FunctionSceneSource>(std::move(build));
    });
  }
  /// Enters "Loading" with play paused; the bridge starts on the next frame.
  void enterLoading() {
    rt.setTimeScale(0);
    rt.loadScene("Loading");
    rt.runFrame(kFrame);
    ASSERT_EQ(rt.activeScene().name(), "Loading");
    bar = rt.find("/LoadingRoot/Bar")->getComponent<engine::Image>();
    loading = rt.find("/LoadingRoot")->getComponent<Loading>();
  }
  /// Runs frames while "Loading" stays, up to `limit` seconds; returns the seconds it stayed
  /// and records the bar before each frame.
  float stay(float limit) {
    float elapsed = 0;
    while (rt.activeScene().name() == "Loading" && elapsed < limit) {
      fills.push_back(bar->fillAmount());
      if (loading->async && loading->async->allowActivation()) ++framesAllowedBeforeFull;
      rt.runFrame(kFrame);
      elapsed += kFrame;
    }
    return elapsed;
  }

  engine::Image* bar = nullptr;
  Loading* loading = nullptr;
  std::vector<float> fills;
  int framesAllowedBeforeFull = 0;
};

TEST_F(LoadingTest, LoadBuiltAtOnceFillsInOneSecondThenReplacesLoading) {
  makeScenes("GamePlayRobots", 0);
  enterLoading();
  const float halfway = stay(0.5f);
  EXPECT_EQ(rt.timeScale(), 1) << "the bar runs on scaled time, so play must not be paused";
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.03f);
  EXPECT_EQ(rt.activeScene().name(), "Loading");

  const float total = halfway + stay(2);
  EXPECT_EQ(rt.activeScene().name(), "GamePlayRobots");
  EXPECT_NEAR(total, 1.0f, 0.05f);
  EXPECT_GT(fills.back(), 0.95f);
  EXPECT_EQ(framesAllowedBeforeFull, 0) << "let in only in the frame the bar is full";
}

TEST_F(LoadingTest, SlowLoadCreepsInStepsAndEndsWithAFullBar) {
  makeScenes("GamePlayRobots", 200);  // built one object a frame: about 3.3 seconds
  enterLoading();
  const float stayed = stay(10);
  ASSERT_EQ(rt.activeScene().name(), "GamePlayRobots");
  ASSERT_NE(rt.find("/Part199"), nullptr);
  // Steps read the progress at 0, 1.5, 3 and 4.5 seconds; the last one finds it built.
  EXPECT_NEAR(stayed, 5.5f, 0.1f);
  for (std::size_t i = 1; i < fills.size(); ++i) ASSERT_GE(fills[i], fills[i - 1]) << "frame " << i;
  EXPECT_GT(fills.back(), 0.95f);
  EXPECT_EQ(framesAllowedBeforeFull, 0);
  const std::size_t at2s = static_cast<std::size_t>(2.0f / kFrame);
  EXPECT_GT(fills[at2s], 0.1f);
  EXPECT_LT(fills[at2s], 0.5f);
}

TEST_F(LoadingTest, UnknownSceneIsLoggedAndLoadingStays) {
  makeScenes("Nowhere", 1);
  enterLoading();
  stay(3);
  EXPECT_EQ(rt.activeScene().name(), "Loading");
  EXPECT_EQ(bar->fillAmount(), 0);
  EXPECT_TRUE(engine::Log::get().contains("Loading: the scene 'Nowhere' could not be loaded"));
}

}  // namespace
}  // namespace game
