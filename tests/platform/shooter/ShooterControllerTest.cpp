// The on-foot controller's movement by keys, buttons and stick, and its death from weapon and
// shooter hits, delivered as named messages and reported once.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "platform/shooter/ShooterController.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

using engine::Key;
using engine::Vec3;

/// Heading on the ground in degrees (0 along +Z, positive toward +X).
float heading(const engine::GameObject& o) {
  Vec3 f = o.transform().forward();
  return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

TEST(ShooterMovement, KeysButtonsAndStickMoveRelativeToTheFacing) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string button;
    engine::Vec2 stick;
    float startHeading;
    Vec3 moved;
    float endHeading;
  };
  // One second at speed 5 and turn speed 90.
  const std::vector<Case> cases = {
      {"W", {Key::W}, "", {}, 0, {0, 0, 5}, 0},
      {"DownArrow", {Key::DownArrow}, "", {}, 0, {0, 0, -5}, 0},
      {"A", {Key::A}, "", {}, 0, {-5, 0, 0}, 0},
      {"RightArrow", {Key::RightArrow}, "", {}, 0, {5, 0, 0}, 0},
      {"W facing +X", {Key::W}, "", {}, 90, {5, 0, 0}, 90},
      {"W and D: no faster on the diagonal", {Key::W, Key::D}, "", {}, 0, {3.5355f, 0, 3.5355f}, 0},
      {"W and S cancel", {Key::W, Key::S}, "", {}, 0, {}, 0},
      {"E turns right", {Key::E}, "", {}, 0, {}, 90},
      {"Q turns left", {Key::Q}, "", {}, 0, {}, -90},
      {"virtual Forward", {}, "Forward", {}, 0, {0, 0, 5}, 0},
      {"stick half right", {}, "", {0.5f, 0}, 0, {2.5f, 0, 0}, 0},
      {"nothing held", {}, "", {}, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime rt;
    auto& go = rt.createObject("Player");
    go.transform().setPosition({1, 0.5f, 1});
    go.transform().setEulerAngles({0, c.startHeading, 0});
    auto& player = go.addComponent<ShooterController>();
    player.speed = 5;
    player.turnSpeed = 90;
    player.moveAxis = c.stick;
    for (Key k : c.keys) rt.input().setKey(k, true);
    if (!c.button.empty()) rt.input().setVirtual(c.button, true);
    for (int i = 0; i < 20; ++i) rt.runFrame(0.05f);
    Vec3 moved = go.transform().position() - Vec3{1, 0.5f, 1};
    EXPECT_NEAR(moved.x, c.moved.x, 1e-3);
    EXPECT_NEAR(moved.y, 0, 1e-6);
    EXPECT_NEAR(moved.z, c.moved.z, 1e-3);
    EXPECT_NEAR(heading(go), c.endHeading, 1e-2);
  }
}

TEST(ShooterDamage, HitsTakeHealthAndDeathIsReportedOnce) {
  engine::registerEngineTypes();
  registerWeaponTypes();
  struct Case {
    const char* message;
    std::any (*hit)(int damage);
  };
  const std::vector<Case> cases = {
      {"ApplyDamage",
       [](int d) {
         return std::any(DamagePack{d, nullptr});
       }},
      {"TakeDamage",
       [](int d) {
         return std::any(ShooterDamage{d, nullptr, {1, 2, 3}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    engine::Runtime rt;
    engine::TypeRegistry::get().install(rt);
    auto& hud = rt.createObject("Hud").addComponent<ShooterHud>();
    int reports = 0;
    hud.addDeadListener([&] { ++reports; });
    auto& go = rt.createObject("Player");
    auto& player = go.addComponent<ShooterController>();

    std::any hit = c.hit(60);
    EXPECT_EQ(rt.sendMessage(go, c.message, &hit), 1);
    EXPECT_FLOAT_EQ(player.health, 40);
    EXPECT_FALSE(player.dead);
    hit = c.hit(40);
    rt.sendMessage(go, c.message, &hit);
    EXPECT_TRUE(player.dead) << "exactly 0 is dead";
    EXPECT_EQ(reports, 1);
    rt.sendMessage(go, c.message, &hit);
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(player.health, 0);

    // The dead do not walk.
    rt.input().setKey(Key::W, true);
    rt.runFrame(0.1f);
    EXPECT_EQ(go.transform().position(), Vec3{});
  }
}

}  // namespace
}  // namespace platform
