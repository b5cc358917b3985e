#pragma once
// A small scene built in code for the offscreen window tests: a camera above and behind the
// origin, a ground plane, three coloured boxes, and a UI panel with a title and a button.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/window/WindowApp.h"
#include "engine/Assets.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace app::testing_window {

inline constexpr engine::Vec3 kPanelColour{0.10f, 0.12f, 0.35f};
/// Panel rectangle on the canvas.
inline constexpr float kPanelX = 40, kPanelY = 40, kPanelW = 420, kPanelH = 220;
/// Button rectangle on the canvas.
inline constexpr float kButtonX = 90, kButtonY = 170, kButtonW = 240, kButtonH = 64;

/// Keeps the OpenGL libraries that SDL and Dear ImGui load at run time loaded until the process
/// exits. Each window loads them and unloads them when it closes, and Mesa's driver leaves a few
/// allocations behind each time it is unloaded, which LeakSanitizer reports at exit (from
/// libraries it can no longer name). Kept loaded, each is loaded once, and nothing is left over.
/// Missing ones are skipped.
inline void keepGraphicsLibrariesLoaded() {
  static const bool kept = [] {
    for (const char* library :
         {"libEGL.so.1", "libGL.so.1", "libGLX.so.0", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
          "libglapi.so.0", "libgbm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    return true;
  }();
  (void)kept;
}

/// Options for an offscreen window of the given size, without audio.
inline WindowOptions offscreenOptions(int width = 640, int height = 360) {
  keepGraphicsLibrariesLoaded();
  // The environment variable wins over the hint SDL is given, so make it the offscreen one.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.offscreen = true;
  o.audio = false;
  o.maxFps = 0;
  return o;
}

/// Where test pictures go: $ROBOTS_SCREENSHOT_DIR, else the test temp folder.
inline std::string pictureDir() {
  const char* dir = std::getenv("ROBOTS_SCREENSHOT_DIR");
  return dir && *dir ? std::string(dir) + "/" : ::testing::TempDir();
}

/// A renderer of `shape` at `position` and `scale` in a colour of its own.
inline engine::Renderer& shape(engine::Runtime& rt, const char* name, const char* kind,
                               engine::Vec3 position, engine::Vec3 scale, engine::Vec3 colour) {
  auto& o = rt.createObject(name);
  o.transform().setPosition(position);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.setShape(kind);
  auto& m = rt.assets().add(std::make_unique<engine::Material>(std::string(name) + "Paint"));
  m.setColour(colour);
  r.setSharedMaterial(&m);
  return r;
}

/// Builds the fixture scene; returns the button.
inline engine::Button& buildFixture(engine::Runtime& rt) {
  auto& cam = rt.createObject("MainCamera").addComponent<engine::Camera>();
  cam.transform().setPosition({0, 7, -14});
  cam.transform().lookAt({0, 1, 2});
  shape(rt, "Ground", "plane", {0, 0, 0}, {4, 1, 4}, {0.35f, 0.45f, 0.30f});
  shape(rt, "RedBlock", "box", {-4, 1.5f, 4}, {3, 3, 3}, {0.9f, 0.15f, 0.1f});
  shape(rt, "BlueTower", "cylinder", {1, 2, 5}, {2, 2, 2}, {0.15f, 0.3f, 0.95f});
  shape(rt, "YellowBall", "sphere", {5, 1, 1}, {2, 2, 2}, {0.95f, 0.85f, 0.1f});

  auto& panel = rt.createObject("Panel");
  panel.addComponent<engine::RectLayout>(kPanelX, kPanelY, kPanelW, kPanelH);
  panel.addComponent<engine::Image>().setColour(kPanelColour);
  auto& title = rt.createObject("Title", &panel);
  title.addComponent<engine::RectLayout>(kPanelX, kPanelY + 20, kPanelW, 80);
  auto& t = title.addComponent<engine::Text>("ROBOTS");
  t.setFontSize(56);
  t.setColour({1, 1, 1});
  auto& play = rt.createObject("Play", &panel);
  play.addComponent<engine::RectLayout>(kButtonX, kButtonY, kButtonW, kButtonH);
  auto& button = play.addComponent<engine::Button>();
  auto& caption = rt.createObject("Caption", &play).addComponent<engine::Text>("PLAY");
  caption.setFontSize(32);
  return button;
}

}  // namespace app::testing_window
