// The splash screen moves on to "MainMenu" one second after it starts, not before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/reflect/EngineTypes.h"
#include "frontend/FrontendTypes.h"
#include "frontend/SplashScreen.h"

namespace game {
namespace {

// Registers a one-object "MainMenu", starts the splash component and steps fixed frames while
// adding up the simulated time until a scene is activated.
constexpr float kFrame = 1.0f / 60;

TEST(SplashScreenTest, LoadsTheMainMenuAfterOneSecond) {
  engine::registerEngineTypes();
  registerFrontendTypes();
  engine::Runtime rt;
  rt.catalogue().add("MainMenu", [] {
    return std::make_unique<engine::FunctionSceneSource>(
        std::vector<std::function<void(engine::Scene&)>>{
            [](engine::Scene& s) { s.createObject("Menu"); }});
  });
  rt.createObject("Splash").addComponent<SplashScreen>();

  float elapsed = 0;
  // The three-second limit ends the loop if the scene never changes, so the test fails instead of
  // hanging.
  while (rt.sceneActivations() == 0 && elapsed < 3) {
    rt.runFrame(kFrame);
    elapsed += kFrame;
  }
  EXPECT_EQ(rt.activeScene().name(), "MainMenu");
  // Accepts about 0.98 to 1.05 s, which allows for the frame in which the load takes effect.
  EXPECT_NEAR(elapsed, 1.0f + kFrame, 2 * kFrame);
}

}  // namespace
}  // namespace game
