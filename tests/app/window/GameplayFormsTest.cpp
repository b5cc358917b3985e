// The gameplay scene of the game's own content drawn in each form of the player (robot, car, bus,
// helicopter, spider), brought there by the screenshot preludes that scripts/screenshots uses:
// each picture is written as a PNG, read back, and must show a scene (not blank), the HUD and the
// key help line, and differ from the pictures of the other forms.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/ScenarioDriver.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowApp.h"
#include "engine/ContentLibrary.h"
#include "engine/PhysicsWorld.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "platform/PlatformServices.h"
#include "tests/app/window/WindowFixture.h"

namespace app {
namespace {

using namespace testing_window;

constexpr int kWidth = 640, kHeight = 360;

std::string slurp(const std::string& path) {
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
  int luminance(int x, int y) const {
    const std::uint8_t* c = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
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
  /// Mean absolute difference per channel value.
  double difference(const Png& other) const {
    if (other.rgb.size() != rgb.size()) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i) sum += std::abs(rgb[i] - other.rgb[i]);
    return sum / static_cast<double>(rgb.size());
  }
};

/// The game as the executable sets it up, on the repository's content, in memory.
struct Session {
  Session() {
    registerAllTypes();
    engine::TypeRegistry::get().install(rt);
    rt.setSettings(std::make_unique<engine::Settings>());
    opened = content.open(ROBOTS_SOURCE_DIR "/content");
    rt.catalogue() = content.catalogue();
    platform::loadPlatformContent(ROBOTS_SOURCE_DIR "/content");
    platform::attachPlatformServices(rt);
  }
  ~Session() { platform::resetPlatformServices(); }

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

  /// Draws a few frames and writes the last one as `name`; returns its path.
  std::string shoot(const std::string& name) {
    WindowApp window(rt, offscreenOptions(kWidth, kHeight));
    EXPECT_TRUE(window.open());
    for (int i = 0; i < 3; ++i) {
      rt.runFrame(1.0f / 60);
      window.renderFrame();
    }
    const std::string path = pictureDir() + name;
    EXPECT_TRUE(Screenshot::writePng(path, window.width(), window.height(), window.readPixels()));
    return path;
  }

  engine::Runtime rt;
  engine::PhysicsWorld physics{rt};
  engine::ContentLibrary content{rt.assets()};
  bool opened = false;
};

struct Form {
  const char* name;
  std::vector<std::string> preludes;
};

TEST(GameplayForms, EachFormShowsTheSceneTheHudAndTheKeyHelpAndDiffersFromTheOthers) {
  const Form forms[] = {
      {"robot", {"gameplay.scenario"}},
      {"car", {"gameplay.scenario", "car.scenario"}},
      {"bus", {"gameplay.scenario", "bus.scenario"}},
      {"helicopter", {"gameplay.scenario", "helicopter.scenario"}},
      {"spider", {"gameplay.scenario", "spider.scenario"}},
  };
  std::vector<std::pair<std::string, Png>> shots;
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    Session game;
    ASSERT_TRUE(game.prelude(f.preludes));
    Png shot = Png::load(game.shoot(std::string("gameplay-") + f.name + ".png"));
    ASSERT_EQ(shot.w, kWidth);
    ASSERT_EQ(shot.h, kHeight);
    EXPECT_GE(shot.distinctColours(), 8u) << "a shaded scene, not a blank frame";
    EXPECT_GT(shot.lightPixels(0, kHeight / 8), 40) << "the HUD along the top";
    EXPECT_GT(shot.lightPixels(kHeight - 24, kHeight), 100) << "the key help line at the bottom";
    shots.emplace_back(f.name, std::move(shot));
  }
  for (std::size_t a = 0; a < shots.size(); ++a)
    for (std::size_t b = a + 1; b < shots.size(); ++b)
      EXPECT_GT(shots[a].second.difference(shots[b].second), 0.5)
          << shots[a].first << " and " << shots[b].first << " look the same";
}

}  // namespace
}  // namespace app
