#pragma once
// The game as the executable sets it up, on the repository's content, in memory, brought to a
// state by the screenshot preludes (tests/app/window/forms), with an offscreen window to draw it
// and helpers to read the pictures back.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/scenario/ScenarioDriver.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowApp.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"
#include "tests/app/window/WindowFixture.h"

namespace app::testing_window {

inline constexpr int kGameWidth = 640, kGameHeight = 360;

inline std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A decoded RGB picture.
struct Png {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;

  static Png load(const std::string& path) {
    Png p;
    int channels = 0;
    if (std::uint8_t* data = stbi_load(path.c_str(), &p.w, &p.h, &channels, 3)) {
      p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
      stbi_image_free(data);
    }
    return p;
  }
  /// The pixel at (x, y), RGB.
  const std::uint8_t* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
  }
  int luminance(int x, int y) const {
    const std::uint8_t* c = at(x, y);
    return (c[0] * 3 + c[1] * 6 + c[2]) / 10;
  }
  /// Colours quantised to 32 levels per channel.
  std::size_t distinctColours() const {
    std::set<int> seen;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      seen.insert((rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3));
    return seen.size();
  }
  /// Light pixels (text and button faces) in rows [y0, y1).
  int lightPixels(int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) n += luminance(x, y) > 200 ? 1 : 0;
    return n;
  }
  /// Pixels in [x0, x1) x [y0, y1) within `tolerance` per channel of `colour`.
  int pixelsNear(int x0, int y0, int x1, int y1, const unsigned char* colour,
                 int tolerance = 30) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        const std::uint8_t* c = at(x, y);
        bool near = true;
        for (int k = 0; k < 3; ++k) near = near && std::abs(c[k] - colour[k]) <= tolerance;
        n += near ? 1 : 0;
      }
    return n;
  }
  /// Mean of red minus the mean of green and blue over [x0, x1) x [y0, y1).
  double redness(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const std::uint8_t* c = at(x, y);
        sum += c[0] - (c[1] + c[2]) / 2.0;
      }
    return n ? sum / n : 0;
  }
  /// Mean absolute difference per channel value.
  double difference(const Png& other) const {
    if (other.rgb.size() != rgb.size()) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i) sum += std::abs(rgb[i] - other.rgb[i]);
    return sum / static_cast<double>(rgb.size());
  }
};

/// The game on the repository's content with an offscreen window of 640 x 360.
struct GameSession {
  GameSession() {
    registerAllTypes();
    engine::TypeRegistry::get().install(rt);
    rt.setSettings(std::make_unique<engine::Settings>());
    opened = content.open(ROBOTS_SOURCE_DIR "/content");
    rt.catalogue() = content.catalogue();
    platform::loadPlatformContent(ROBOTS_SOURCE_DIR "/content");
    platform::attachPlatformServices(rt);
  }
  ~GameSession() {
    window.reset();
    platform::resetPlatformServices();
  }

  /// Runs the prelude scripts; fails with the reason when one does not get there.
  testing::AssertionResult prelude(const std::vector<std::string>& files) {
    if (!opened) return testing::AssertionFailure() << "the content does not open";
    ScenarioDriver driver(rt);
    for (const std::string& f : files) {
      const std::string path = ROBOTS_SOURCE_DIR "/tests/app/window/forms/" + f;
      ScenarioOutcome o = driver.run(slurp(path), path);
      if (o.exitCode != 0) return testing::AssertionFailure() << o.message;
    }
    return testing::AssertionSuccess();
  }

  /// Runs a script given as text (named `name` in its messages).
  testing::AssertionResult script(const std::string& text, const std::string& name = "inline") {
    ScenarioDriver driver(rt);
    ScenarioOutcome o = driver.run(text, name);
    if (o.exitCode != 0) return testing::AssertionFailure() << o.message;
    return testing::AssertionSuccess();
  }

  /// The window, opened on first use.
  WindowApp& view() {
    if (!window) {
      window = std::make_unique<WindowApp>(rt, offscreenOptions(kGameWidth, kGameHeight));
      EXPECT_TRUE(window->open());
    }
    return *window;
  }

  /// Runs and draws `n` frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      rt.runFrame(1.0f / 60);
      view().renderFrame();
    }
  }

  /// The last drawn frame.
  Png picture() {
    Png p;
    p.w = view().width();
    p.h = view().height();
    p.rgb = view().readPixels();
    return p;
  }

  /// Draws a few frames, writes the last one as `name` (see `pictureDir`) and returns it.
  Png shoot(const std::string& name) {
    frames(3);
    const std::string path = pictureDir() + name;
    EXPECT_TRUE(Screenshot::writePng(path, view().width(), view().height(), view().readPixels()));
    return Png::load(path);
  }

  engine::Runtime rt;
  engine::PhysicsWorld physics{rt};
  engine::ContentLibrary content{rt.assets()};
  bool opened = false;
  std::unique_ptr<WindowApp> window;
};

}  // namespace app::testing_window
