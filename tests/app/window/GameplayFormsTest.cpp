// The gameplay scene of the game's own content drawn in each form of the player (robot, car, bus,
// helicopter, spider, seated in a street car), brought there by the screenshot preludes that
// scripts/screenshots uses: each picture is written as a PNG, read back, and must show a scene
// (not blank), the HUD and the key help line, and differ from the pictures of the other forms;
// after a hit, each shows the health bar part full and the minimap with the player at its centre.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/window/HudOverlay.h"
#include "app/window/MinimapOverlay.h"
#include "tests/app/window/GameSession.h"

namespace app {
namespace {

using namespace testing_window;

constexpr int kWidth = kGameWidth, kHeight = kGameHeight;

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
      {"street-car", {"gameplay.scenario", "street-car.scenario"}},
  };
  std::vector<std::pair<std::string, Png>> shots;
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    GameSession game;
    ASSERT_TRUE(game.prelude(f.preludes));
    Png shot = game.shoot(std::string("gameplay-") + f.name + ".png");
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

/// Pixels of a canvas rectangle in the test window.
struct PixelRect {
  int x0, y0, x1, y1;
  static PixelRect of(float x, float y, float w, float h) {
    const CanvasViewport v(kWidth, kHeight);
    const engine::Vec2 a = v.toWindow({x, y}), b = v.toWindow({x + w, y + h});
    return {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
            static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))};
  }
};

/// The share of the health bar's length that shows its healthy fill.
double healthFilled(const Png& shot) {
  const PixelRect bar = PixelRect::of(HudOverlay::kBarX, HudOverlay::kBarY, HudOverlay::kBarWidth,
                                      HudOverlay::kBarHeight);
  const int row = (bar.y0 + bar.y1) / 2;
  const int filled =
      shot.pixelsNear(bar.x0, row - 1, bar.x1, row + 2, HudOverlay::kHealthyColour, 40) / 3;
  return static_cast<double>(filled) / (bar.x1 - bar.x0);
}

TEST(GameplayForms, AfterAHitEachFormShowsThePartFullHealthBarAndTheMinimapWithThePlayer) {
  struct Case {
    const char* name;
    std::vector<std::string> preludes;
    bool drives;
  };
  const Case cases[] = {
      {"robot", {"gameplay.scenario"}, false},
      {"car", {"gameplay.scenario", "car.scenario"}, true},
      {"bus", {"gameplay.scenario", "bus.scenario"}, true},
      {"helicopter", {"gameplay.scenario", "helicopter.scenario"}, false},
      {"spider", {"gameplay.scenario", "spider.scenario"}, false},
      {"street-car", {"gameplay.scenario", "street-car.scenario"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSession game;
    std::vector<std::string> preludes = c.preludes;
    preludes.push_back("hurt.scenario");
    ASSERT_TRUE(game.prelude(preludes));
    Png shot = game.shoot(std::string("hud-") + c.name + ".png");

    // 65 of 100 points left (an enemy's shot more or less while the frames ran).
    EXPECT_NEAR(healthFilled(shot), 0.65, 0.1) << "the health bar shows the health left";
    const PixelRect car = PixelRect::of(HudOverlay::kBarX, HudOverlay::kCarBarY,
                                        HudOverlay::kBarWidth, HudOverlay::kCarBarHeight);
    const int carPixels = shot.pixelsNear(car.x0, car.y0, car.x1, car.y1, HudOverlay::kCarColour);
    if (c.drives)
      EXPECT_GT(carPixels, (car.x1 - car.x0) * (car.y1 - car.y0) / 3) << "the car's health bar";
    else
      EXPECT_EQ(carPixels, 0) << "no car health on foot, in the air or as the spider";

    const float half = MinimapOverlay::kSize / 2;
    const PixelRect centre =
        PixelRect::of(MinimapOverlay::kX + half - 14, MinimapOverlay::kY + half - 14, 28, 28);
    EXPECT_GE(
        shot.pixelsNear(centre.x0, centre.y0, centre.x1, centre.y1, MinimapOverlay::kPlayerColour),
        6)
        << "the player's arrow at the centre of the minimap";
    EXPECT_TRUE(game.view().hudState().inPlay());
    EXPECT_FALSE(game.view().hudState().enemies().empty()) << "level 1's enemies are known";
  }
}

}  // namespace
}  // namespace app
