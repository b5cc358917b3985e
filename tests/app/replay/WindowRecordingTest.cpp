// A game played in the (offscreen) window and recorded replays headless, in a fresh process, to
// the same digests: the player's mouse click on the menu's PLAY button reaches the window as SDL
// events, the recorder hears them as the window does, and the replay feeds them through the
// same input path.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "app/replay/Replay.h"
#include "app/window/CanvasViewport.h"
#include "app/window/WindowApp.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiElements.h"
#include "platform/PlatformServices.h"
#include "tests/app/window/WindowFixture.h"

namespace app {
namespace {

namespace fs = std::filesystem;

/// Pushes a left click at the centre of the UI element of `path`, as a player's mouse gives it.
bool pushClick(engine::Runtime& rt, const char* path, const CanvasViewport& viewport) {
  engine::GameObject* object = rt.find(path);
  engine::UiElements ui;
  ui.collect(rt);
  for (const engine::UiElement& e : ui.elements()) {
    if (e.object != object || !object) continue;
    const engine::Vec2 at = viewport.toWindow(e.centre());
    SDL_Event sdl{};
    sdl.type = SDL_MOUSEMOTION;
    sdl.motion.x = static_cast<int>(at.x);
    sdl.motion.y = static_cast<int>(at.y);
    SDL_PushEvent(&sdl);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      sdl = {};
      sdl.type = type;
      sdl.button.button = SDL_BUTTON_LEFT;
      sdl.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      sdl.button.x = static_cast<int>(at.x);
      sdl.button.y = static_cast<int>(at.y);
      SDL_PushEvent(&sdl);
    }
    return true;
  }
  return false;
}

TEST(WindowRecording, AClickInTheWindowReplaysHeadlessToTheSameDigests) {
  const fs::path file = fs::path(testing::TempDir()) / "window-recording.rec";
  {
    registerAllTypes();
    engine::Runtime rt;
    engine::TypeRegistry::get().install(rt);
    engine::PhysicsWorld physics(rt);
    rt.setSettings(std::make_unique<engine::Settings>());
    engine::ContentLibrary content(rt.assets());
    ASSERT_TRUE(content.open(ROBOTS_SOURCE_DIR "/content"));
    rt.catalogue() = content.catalogue();
    platform::loadPlatformContent(ROBOTS_SOURCE_DIR "/content");
    platform::attachPlatformServices(rt);
    struct Detach {
      ~Detach() { platform::resetPlatformServices(); }
    } detach;

    WindowOptions o = testing_window::offscreenOptions(1280, 720);
    o.maxFps = 0;  // as fast as it goes: the steps are recorded whatever they are
    o.frameLimit = 500;
    Recorder recorder(rt);
    std::string error;
    RecordingStart start = Recorder::startState(rt, 99, o.width, o.height);
    start.digestEvery = 60;
    ASSERT_TRUE(recorder.open(file.string(), start, error)) << error;
    rt.loadScene(0);
    bool clicked = false;
    const CanvasViewport viewport(o.width, o.height);
    o.eventTap = [&recorder](const SDL_Event& e) {
      recorder.event(e);
      return false;
    };
    // Fixed steps, so the boot (3 s of splash, then the menu) takes the same number of frames.
    o.beforeFrame = [&recorder](float& step) {
      step = 1.0f / 60;
      recorder.beforeFrame(step);
    };
    o.afterFrame = [&] {
      recorder.afterFrame();
      if (!clicked && rt.activeScene().name() == "MainMenu" && recorder.framesWritten() > 400)
        clicked = pushClick(rt, "/Canvas/dailMainMenu/Play", viewport);
    };
    o.beforeQuit = [&recorder] { recorder.lastFrame(); };
    ASSERT_EQ(runWindow(rt, o), 0);
    ASSERT_TRUE(recorder.finish());
    ASSERT_TRUE(clicked) << "the menu's PLAY button was not reached";
    // The click did what a player's does: PLAY opened the robot selection.
    const engine::GameObject* selection = rt.find("/Canvas/dailLevelSelection");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->activeInHierarchy());
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_NE(text.str().find("\nb 1 1 "), std::string::npos) << "the click was not recorded";

  const fs::path err = fs::path(testing::TempDir()) / "window-recording.err";
  const std::string command = std::string(ROBOTS_BINARY) + " --headless --replay " + file.string() +
                              " >/dev/null 2>" + err.string();
  const int status = std::system(command.c_str());
  std::ifstream errIn(err);
  std::stringstream said;
  said << errIn.rdbuf();
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << said.str();
  EXPECT_NE(said.str().find("': 500 frames, 9 digests matched"), std::string::npos) << said.str();
  fs::remove(file);
  fs::remove(err);
}

}  // namespace
}  // namespace app
