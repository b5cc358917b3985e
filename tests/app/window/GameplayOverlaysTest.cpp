// The gameplay overlays on the game's own content: what they read from the game (player, health,
// hits, enemies, objectives), the hit flash, the way to the objective in the 3D view and on the
// minimap, and that no dialog is ever drawn under them.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/window/HudOverlay.h"
#include "app/window/HudState.h"
#include "app/window/MinimapOverlay.h"
#include "engine/render/Camera.h"
#include "platform/shooter/ShooterController.h"
#include "play/DamageManager.h"
#include "play/GameManager.h"
#include "tests/app/window/GameSession.h"
#include "transform/SiitingCar.h"

namespace app {
namespace {

using namespace testing_window;

const std::vector<std::string> kLevel1 = {"gameplay.scenario"};
const std::vector<std::string> kLevel2 = {"gameplay.scenario", "level2.scenario"};

platform::ShooterController& robot() {
  return *game::SiitingCar::instance->RobotPlayer->getComponent<platform::ShooterController>();
}

void hit(platform::ShooterController& shooter, int damage) {
  platform::DamagePack pack;
  pack.Damage = damage;
  shooter.ApplyDamage(pack);
}

TEST(HudState, OutsideTheGameplaySceneThereIsNothingToShow) {
  GameSession game;
  ASSERT_TRUE(game.script("start\nawait scene MainMenu within 10\n"));
  HudState state;
  state.read(game.rt);
  EXPECT_FALSE(state.inPlay());
  EXPECT_FALSE(state.hasPlayer());
  EXPECT_FALSE(state.hasHealth());
  EXPECT_TRUE(state.enemies().empty());
  EXPECT_EQ(state.goal(), nullptr);
}

TEST(HudState, ReadsThePlayerTheLevelsObjectiveAndItsLiveEnemies) {
  GameSession game;
  ASSERT_TRUE(game.prelude(kLevel2));
  HudState state;
  state.read(game.rt);
  ASSERT_TRUE(state.inPlay());
  ASSERT_TRUE(state.hasPlayer());
  EXPECT_EQ(state.playerPosition(),
            game::SiitingCar::instance->RobotPlayer->transform().position());
  // Level 2's one objective is the harbour finish; the other levels' content is inactive.
  ASSERT_EQ(state.objectives().size(), 1u);
  ASSERT_NE(state.goal(), nullptr);
  EXPECT_NEAR(state.goal()->x, 80, 0.01);
  EXPECT_NEAR(state.goal()->z, 84, 0.01);
  EXPECT_NEAR((*state.goal() - state.playerPosition()).length(), 170, 15) << "far from the start";
  int live = 0;
  for (game::DamageManager* d : game.rt.findObjectsOfType<game::DamageManager>()) live += d->HP > 0;
  EXPECT_EQ(static_cast<int>(state.enemies().size()), live);
  EXPECT_GT(live, 0);
  for (const HudEnemy& e : state.enemies()) EXPECT_FLOAT_EQ(e.health, 1);

  // A hurt enemy shows its health left against its starting health.
  game::DamageManager* enemy = game.rt.findObjectOfType<game::DamageManager>();
  platform::DamagePack pack;
  pack.Damage = 40;
  enemy->ApplyDamage(pack);
  state.read(game.rt);
  bool found = false;
  for (const HudEnemy& e : state.enemies())
    found =
        found || (e.position == enemy->transform().position() && std::abs(e.health - 0.6f) < 1e-4f);
  EXPECT_TRUE(found);
}

TEST(HudState, AHitIsAFallInHealthSinceTheLastReadOfTheSameBody) {
  GameSession game;
  ASSERT_TRUE(game.prelude(kLevel1));
  HudState state;
  state.read(game.rt);
  ASSERT_TRUE(state.hasHealth());
  EXPECT_FLOAT_EQ(state.maxHealth(), 100);
  EXPECT_FALSE(state.hit()) << "the first sight of a body is no hit";
  const float before = state.health();

  hit(robot(), 35);
  state.read(game.rt);
  EXPECT_TRUE(state.hit());
  EXPECT_FLOAT_EQ(state.health(), before - 35);
  EXPECT_FLOAT_EQ(state.maxHealth(), 100) << "full health stays the starting health";
  state.read(game.rt);
  EXPECT_FALSE(state.hit()) << "one hit, one report";

  // A body first seen hurt still counts against a full starting health.
  HudState late;
  late.read(game.rt);
  EXPECT_FLOAT_EQ(late.maxHealth(), 100);
  EXPECT_FALSE(late.hit());
}

TEST(HudState, TheSpiderTakesTheHitsAndCarsShowTheirOwnHealth) {
  {
    GameSession game;
    ASSERT_TRUE(game.prelude({"gameplay.scenario", "spider.scenario"}));
    HudState state;
    state.read(game.rt);
    auto* spider = game::SiitingCar::instance->spider->getComponent<platform::ShooterController>();
    ASSERT_NE(spider, nullptr);
    hit(*spider, 20);
    state.read(game.rt);
    EXPECT_TRUE(state.hit());
    EXPECT_FLOAT_EQ(state.health(), spider->health);
    EXPECT_FALSE(state.hasCarHealth());
  }
  for (const char* form : {"car.scenario", "bus.scenario", "street-car.scenario"}) {
    SCOPED_TRACE(form);
    GameSession game;
    ASSERT_TRUE(game.prelude({"gameplay.scenario", form}));
    HudState state;
    state.read(game.rt);
    ASSERT_TRUE(state.hasCarHealth());
    EXPECT_FLOAT_EQ(state.carHealth(), 1);
    EXPECT_FLOAT_EQ(state.health(), robot().health) << "the robot's health while it drives";
    game::GameManager::instance->DamagingCar(0.25f);
    state.read(game.rt);
    EXPECT_TRUE(state.hit());
    EXPECT_FLOAT_EQ(state.carHealth(), 0.75f);
  }
}

TEST(HudState, EveryDialogTakesTheGameOutOfPlay) {
  struct Dialog {
    const char* name;
    std::function<void(game::GameManager&)> open;
  };
  const Dialog dialogs[] = {
      {"pause", [](game::GameManager& gm) { gm.BtnPause(); }},
      {"game over", [](game::GameManager& gm) { gm.GameOver(); }},
      {"briefing", [](game::GameManager& gm) { gm.ShowMsnBriefing(); }},
      {"settings", [](game::GameManager& gm) { gm.SettingBtn(); }},
      {"level complete", [](game::GameManager& gm) { gm.LevelComplete(); }},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    GameSession game;
    ASSERT_TRUE(game.prelude(kLevel1));
    HudState state;
    state.read(game.rt);
    EXPECT_TRUE(state.inPlay());
    d.open(*game::GameManager::instance);
    // The level-complete panel comes a moment later.
    for (int i = 0; i < 90; ++i) game.rt.runFrame(1.0f / 60);
    state.read(game.rt);
    EXPECT_FALSE(state.inPlay());
  }
}

TEST(HudOverlay, WorldPointsLandWhereTheViewDrawsThemAndBehindTheViewerNowhere) {
  const CanvasViewport v(1280, 720);
  const Mat4 viewProjection =
      Mat4::perspective(60, 16.0f / 9, 0.3f, 1000) *
      Mat4::view({0, 0, 0}, engine::Quat::lookRotation(engine::Vec3{0, 0, 1}));
  struct Case {
    engine::Vec3 world;
    bool inFront;
    float x, y;
  };
  // Half the view's height spans tan(30 degrees) of the distance; its width 16/9 of that.
  constexpr float kTan30 = 0.57735f, kAspect = 16.0f / 9;
  const Case cases[] = {
      {{0, 0, 10}, true, 640, 360},                                  // straight ahead
      {{5, 0, 10}, true, 640 + 640 * 0.5f / kTan30 / kAspect, 360},  // to the right
      {{0, 5, 10}, true, 640, 360 - 360 * 0.5f / kTan30},            // above
      {{0, 0, -10}, false, 0, 0},                                    // behind
  };
  for (const Case& c : cases) {
    engine::Vec2 at;
    float depth = 0;
    EXPECT_EQ(HudOverlay::project(viewProjection, c.world, v, at, depth), c.inFront);
    if (!c.inFront) continue;
    EXPECT_NEAR(at.x, c.x, 0.5);
    EXPECT_NEAR(at.y, c.y, 0.5);
    EXPECT_NEAR(depth, 10, 1e-3);
  }
}

TEST(GameplayOverlays, AHitFlashesTheEdgesRedAndTheFlashFadesWithinAFewTenthsOfASecond) {
  GameSession game;
  ASSERT_TRUE(game.prelude(kLevel1));
  game.frames(3);
  EXPECT_FLOAT_EQ(game.view().hud().flash(), 0);
  const Png before = game.picture();
  hit(robot(), 10);
  game.frames(1);
  EXPECT_GT(game.view().hud().flash(), 0.9f);
  const Png flashed = game.picture();
  Screenshot::writePng(pictureDir() + "hud-hit-flash.png", flashed.w, flashed.h, flashed.rgb);
  // The left edge at mid height, clear of the HUD's buttons and texts.
  const int y0 = kGameHeight * 2 / 5, y1 = kGameHeight * 3 / 5;
  EXPECT_GT(flashed.redness(0, y0, 6, y1), before.redness(0, y0, 6, y1) + 25);
  game.frames(30);
  EXPECT_FLOAT_EQ(game.view().hud().flash(), 0) << "gone after half a second";
}

TEST(GameplayOverlays, TheWayToTheObjectiveShowsInTheViewAndOnTheMinimapFromEveryHeading) {
  GameSession game;
  ASSERT_TRUE(game.prelude(kLevel2));
  game.frames(3);
  const WindowApp& w = game.view();
  // Facing +Z, the harbour lies ahead to the right, beyond the map's range.
  EXPECT_NE(w.hud().goalMark(), HudOverlay::GoalMark::None);
  EXPECT_GT(w.hud().goalMarkAt().x, kGameWidth / 2.0f);
  ASSERT_TRUE(w.minimap().goalShown());
  EXPECT_TRUE(w.minimap().goalOnRim());
  EXPECT_GT(w.minimap().goalAt().x, w.minimap().centre().x);
  EXPECT_LT(w.minimap().goalAt().y, w.minimap().centre().y);

  // Turned toward it, the marker stands over it in the middle of the view, and on the map the
  // harbour is straight ahead.
  engine::Transform& player = game::SiitingCar::instance->RobotPlayer->transform();
  const engine::Vec3 to = *w.hudState().goal() - player.position();
  player.setRotation(engine::Quat::euler(0, std::atan2(to.x, to.z) * engine::kRadToDeg, 0));
  game.frames(30);
  EXPECT_EQ(w.hud().goalMark(), HudOverlay::GoalMark::InView);
  EXPECT_NEAR(w.hud().goalMarkAt().x, kGameWidth / 2.0f, kGameWidth * 0.1f);
  EXPECT_NEAR(w.minimap().goalAt().x, w.minimap().centre().x, 2);
  EXPECT_LT(w.minimap().goalAt().y, w.minimap().centre().y);

  // Facing +X, the map turns with the player: the harbour is ahead and to the left.
  player.setRotation(engine::Quat::euler(0, 90, 0));
  game.frames(30);
  ASSERT_TRUE(w.minimap().goalShown());
  EXPECT_LT(w.minimap().goalAt().x, w.minimap().centre().x);
  EXPECT_LT(w.minimap().goalAt().y, w.minimap().centre().y);

  // Facing -Z the harbour is behind: an arrow on the edge of the view, on the left.
  player.setRotation(engine::Quat::euler(0, 180, 0));
  game.frames(60);
  EXPECT_EQ(w.hud().goalMark(), HudOverlay::GoalMark::AtEdge);
  EXPECT_LT(w.hud().goalMarkAt().x, kGameWidth / 2.0f);
  const Png shot = game.picture();
  Screenshot::writePng(pictureDir() + "hud-goal-behind.png", shot.w, shot.h, shot.rgb);
}

TEST(GameplayOverlays, EnemiesInFrontOfTheCameraGetBarsAndNoneBehindIt) {
  GameSession game;
  ASSERT_TRUE(game.prelude(kLevel1));
  game.frames(3);
  const WindowApp& w = game.view();
  ASSERT_FALSE(w.hudState().enemies().empty());
  const Mat4& vp = w.scene().lastViewProjection();
  int inFront = 0;
  std::vector<float> widths;  // of the bars, in the order they are drawn
  for (const HudEnemy& e : w.hudState().enemies()) {
    engine::Vec2 at;
    float depth = 0;
    const CanvasViewport view(kGameWidth, kGameHeight);
    if (!HudOverlay::project(vp, e.position + engine::Vec3{0, 2.8f, 0}, view, at, depth)) continue;
    if (depth > HudOverlay::kEnemyBarRange) continue;
    if (at.x < 0 || at.x > kGameWidth || at.y < 0 || at.y > kGameHeight) continue;
    ++inFront;
    // Full size near the camera, smaller with distance down to the smallest share.
    widths.push_back(
        44 * view.scale() *
        std::clamp(HudOverlay::kEnemyBarFullSize / depth, HudOverlay::kEnemyBarSmallest, 1.0f));
  }
  EXPECT_GT(inFront, 0) << "level 1 starts with an enemy ahead";
  EXPECT_EQ(w.hud().enemyBarsDrawn(), inFront);
  ASSERT_EQ(w.hud().enemyBars().size(), widths.size());
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const BarQuad& bar = w.hud().enemyBars()[i];
    EXPECT_NEAR(bar.max.x - bar.min.x, widths[i], 1e-3f) << "bar " << i;
  }

  // Turned away from them all, none has a bar.
  game::SiitingCar::instance->RobotPlayer->transform().setRotation(engine::Quat::euler(0, 180, 0));
  game.frames(60);
  EXPECT_EQ(w.hud().enemyBarsDrawn(), 0);
}

TEST(GameplayOverlays, NoDialogIsDrawnOverTheHealthBarOrTheMinimap) {
  struct Dialog {
    const char* name;
    std::function<void(game::GameManager&)> open;
  };
  const Dialog dialogs[] = {
      {"pause", [](game::GameManager& gm) { gm.BtnPause(); }},
      {"game-over", [](game::GameManager& gm) { gm.GameOver(); }},
  };
  for (const Dialog& d : dialogs) {
    SCOPED_TRACE(d.name);
    GameSession game;
    ASSERT_TRUE(game.prelude(kLevel2));
    game.frames(2);
    // No interstitial in front of the panel: the panel itself is what shows.
    ASSERT_TRUE(game.script("ads interstitial not-ready\n"));
    d.open(*game::GameManager::instance);
    const Png shot = game.shoot(std::string("dialog-") + d.name + ".png");
    const CanvasViewport v(kGameWidth, kGameHeight);
    const engine::Vec2 a = v.toWindow({HudOverlay::kBarX, HudOverlay::kBarY});
    const engine::Vec2 b = v.toWindow(
        {HudOverlay::kBarX + HudOverlay::kBarWidth, HudOverlay::kBarY + HudOverlay::kBarHeight});
    EXPECT_EQ(shot.pixelsNear(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                              static_cast<int>(b.y), HudOverlay::kHealthyColour, 20),
              0);
    const engine::Vec2 m = v.toWindow({MinimapOverlay::kX, MinimapOverlay::kY});
    const float size = MinimapOverlay::kSize * v.scale();
    EXPECT_EQ(
        shot.pixelsNear(static_cast<int>(m.x), static_cast<int>(m.y), static_cast<int>(m.x + size),
                        static_cast<int>(m.y + size), MinimapOverlay::kPlayerColour, 20),
        0);
    EXPECT_EQ(game.view().hud().goalMark(), HudOverlay::GoalMark::None);
    EXPECT_EQ(game.view().hud().enemyBarsDrawn(), 0);
    EXPECT_FALSE(game.view().minimap().goalShown());
  }
}

}  // namespace
}  // namespace app
