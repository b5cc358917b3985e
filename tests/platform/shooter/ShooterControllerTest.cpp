// The on-foot controller's movement by keys, buttons and stick, sprinting and crouching, and its
// death from weapon and shooter hits, delivered as named messages, heard and reported once, to
// the display it names or the scene's one.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/shooter/ShooterController.h"
#include "platform/shooter/ShooterTypes.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

using engine::Key;
using engine::Vec3;

/// Heading on the ground in degrees (0 along +Z, positive toward +X).
float heading(const engine::GameObject& o) {
  // With x as the first argument the angle is measured from +Z toward +X: a forward of (1, 0, 0)
  // gives 90 and (0, 0, 1) gives 0.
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
    // Displacement in world axes, not relative to the character: W with a heading of 90 moves
    // along +X.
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
    // A new runtime for each case, so that keys and buttons held in one do not carry over to the
    // next.
    engine::Runtime rt;
    auto& go = rt.createObject("Player");
    // Starting away from the origin shows that movement adds to the position; the start is
    // subtracted again below.
    go.transform().setPosition({1, 0.5f, 1});
    go.transform().setEulerAngles({0, c.startHeading, 0});
    auto& player = go.addComponent<ShooterController>();
    player.speed = 5;
    player.turnSpeed = 90;
    player.moveAxis = c.stick;
    // Set once and never released, so the key counts as held in all twenty frames.
    for (Key k : c.keys) rt.input().setKey(k, true);
    if (!c.button.empty()) rt.input().setVirtual(c.button, true);
    // 20 × 0.05 s makes one second, so the distances equal the speed and a full turn input gives
    // 90 degrees.
    for (int i = 0; i < 20; ++i) rt.runFrame(0.05f);
    Vec3 moved = go.transform().position() - Vec3{1, 0.5f, 1};
    EXPECT_NEAR(moved.x, c.moved.x, 1e-3);
    // Walking stays level: the height of 0.5 at the start must not change.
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
    // Builds the payload for the message. Each message carries its own type inside the std::any,
    // so the pair in a case must match what the method of that name takes.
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
    // The player is given no display, so the report has to find this one in the scene.
    auto& hud = rt.createObject("Hud").addComponent<ShooterHud>();
    int reports = 0;
    hud.addDeadListener([&] { ++reports; });
    auto& go = rt.createObject("Player");
    auto& player = go.addComponent<ShooterController>();

    std::any hit = c.hit(60);
    // The result is the number of receivers that heard the message, here the controller alone.
    EXPECT_EQ(rt.sendMessage(go, c.message, &hit), 1);
    // Health starts at 100, so a hit of 60 leaves 40, and the next one of 40 brings it to exactly
    // 0.
    EXPECT_FLOAT_EQ(player.health, 40);
    EXPECT_FALSE(player.dead);
    hit = c.hit(40);
    rt.sendMessage(go, c.message, &hit);
    EXPECT_TRUE(player.dead) << "exactly 0 is dead";
    EXPECT_EQ(reports, 1);
    // The same hit again on a dead player: no second report, and health stays at 0 instead of
    // dropping to -40.
    rt.sendMessage(go, c.message, &hit);
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(player.health, 0);

    // The dead do not walk.
    rt.input().setKey(Key::W, true);
    // Long enough to move visibly at walking pace if the key still had an effect.
    rt.runFrame(0.1f);
    EXPECT_EQ(go.transform().position(), Vec3{});
  }
}

TEST(ShooterDamage, EveryHitTakenAliveIsHeardOnce) {
  engine::Runtime rt;
  engine::AudioClip thud("Hit", 0.2f);
  auto& go = rt.createObject("Player");
  auto& own = go.addComponent<engine::AudioSource>();
  // A second source on another object, to show that a source set on the controller takes the place
  // of its own.
  auto& elsewhere = rt.createObject("Speaker").addComponent<engine::AudioSource>();
  auto& player = go.addComponent<ShooterController>();
  player.ApplyDamage({10, nullptr});
  EXPECT_EQ(own.requests(), 0u) << "no hit sound set: silent";
  player.hitSound = &thud;
  player.ApplyDamage({10, nullptr});
  player.TakeDamage({10, nullptr, {}});
  // One play for each kind of hit, since ApplyDamage and TakeDamage both sound the clip. The first
  // hit came before the clip was set and is not among them.
  EXPECT_EQ(own.plays(), 2u) << "unset source: the one on the character";
  EXPECT_EQ(own.lastPlayedClip(), &thud);
  player.audioSource = &elsewhere;
  // Three hits of 10 have left 70, so this one kills. The hit after it finds the player dead and
  // must stay silent.
  player.ApplyDamage({100, nullptr});
  player.ApplyDamage({10, nullptr});
  EXPECT_TRUE(player.dead);
  EXPECT_EQ(elsewhere.plays(), 1u) << "the killing hit is heard, hits on the dead are not";
}

TEST(ShooterMovement, SprintAndCrouchChangeThePaceAndCrouchLowersBodyAndAim) {
  struct Case {
    const char* name;
    bool sprint;
    bool crouch;
    // Sprinting multiplies the pace by 1.8 and crouching by 0.5, and the two combine: 5 × 1.8 ×
    // 0.5 = 4.5.
    float metres;  // walked in one second at speed 5
  };
  const Case cases[] = {
      {"walking", false, false, 5},
      {"sprinting", true, false, 9},
      {"crouched", false, true, 2.5f},
      {"sprinting while crouched", true, true, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime rt;
    auto& go = rt.createObject("Player");
    auto& capsule = go.addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(2);
    // With height 2 and its centre at 1 the capsule stands on y = 0. Crouching scales both by 0.6,
    // to 1.2 and 0.6, so the lower end stays on the ground.
    capsule.setCenter({0, 1, 0});
    auto& model = rt.createObject("Model", &go);
    // A child of the model, so it sinks when crouching lowers the model: 1.3 × 0.6 = 0.78.
    auto& muzzle = rt.createObject("Muzzle", &model);
    muzzle.transform().setLocalPosition({0, 1.3f, 1});
    auto& player = go.addComponent<ShooterController>();
    player.speed = 5;
    player.model = &model;
    if (c.sprint) player.StartSprint();
    // Each call flips the state, so it must be made only in the crouched cases, here and again
    // when standing up.
    if (c.crouch) player.ToggleCrouch();
    EXPECT_EQ(player.sprinting, c.sprint);
    EXPECT_EQ(player.crouching, c.crouch);
    // No frame has run yet: body, aim and collider change inside the call.
    EXPECT_NEAR(muzzle.transform().position().y, c.crouch ? 0.78f : 1.3f, 1e-4);
    EXPECT_NEAR(capsule.height(), c.crouch ? 1.2f : 2.0f, 1e-4);
    EXPECT_NEAR(capsule.center().y, c.crouch ? 0.6f : 1.0f, 1e-4);
    rt.input().setKey(Key::W, true);
    for (int i = 0; i < 20; ++i) rt.runFrame(0.05f);
    EXPECT_NEAR(go.transform().position().z, c.metres, 1e-3);

    // Standing up and letting go of SPRINT bring back the standing robot at walking pace.
    if (c.crouch) player.ToggleCrouch();
    player.StopSprint();
    EXPECT_NEAR(muzzle.transform().position().y, 1.3f, 1e-4);
    EXPECT_NEAR(capsule.height(), 2.0f, 1e-4);
    EXPECT_NEAR(capsule.center().y, 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(player.currentSpeed(), 5);
  }
}

TEST(ShooterMovement, ADisabledCharacterStopsSprintingAndStandsUp) {
  engine::Runtime rt;
  auto& go = rt.createObject("Player");
  auto& capsule = go.addComponent<engine::CapsuleCollider>();
  capsule.setRadius(0.5f);
  // Crouching would give 1.5 × 0.6 = 0.9, less than the two end caps of radius 0.5 need, so the
  // height stops at 1.0.
  capsule.setHeight(1.5f);
  auto& model = rt.createObject("Model", &go);
  // A scale other than 1 shows that crouching multiplies the model's own scale, 2 × 0.6 = 1.2, and
  // that standing up brings back the 2.
  model.transform().setLocalScale({2, 2, 2});
  auto& player = go.addComponent<ShooterController>();
  player.model = &model;
  player.StartSprint();
  player.ToggleCrouch();
  EXPECT_FLOAT_EQ(capsule.height(), 1.0f) << "never shorter than its two end caps";
  EXPECT_FLOAT_EQ(model.transform().localScale().y, 1.2f);
  // Everything is undone inside this call, with no frame run, so the character is not left
  // crouched or sprinting when it is enabled again.
  go.setActive(false);
  EXPECT_FALSE(player.sprinting);
  EXPECT_FALSE(player.crouching);
  EXPECT_FLOAT_EQ(capsule.height(), 1.5f);
  EXPECT_EQ(model.transform().localScale(), (Vec3{2, 2, 2}));
}

TEST(ShooterController, DiesOnceAndReportsToItsDisplay) {
  // Clones copy through the registered copiers.
  engine::registerEngineTypes();
  registerShooterTypes();
  engine::Runtime rt;
  // Created before the other display, which makes it the first of the scene and so the fallback
  // for a controller without its own.
  auto& named = rt.createObject("NamedHud").addComponent<ShooterHud>();
  auto& sceneHud = rt.createObject("SceneHud").addComponent<ShooterHud>();
  int namedReports = 0, sceneReports = 0;
  named.addDeadListener([&] { ++namedReports; });
  sceneHud.addDeadListener([&] { ++sceneReports; });

  auto& player = rt.createObject("Player").addComponent<ShooterController>();
  // The display set here wins over the first of the scene, which must hear nothing.
  player.hud = &sceneHud;
  player.die();
  player.die();
  EXPECT_TRUE(player.dead);
  EXPECT_EQ(sceneReports, 1);
  EXPECT_EQ(namedReports, 0);

  // Without a display of its own, the first one of the scene hears it.
  auto& other = rt.createObject("Other").addComponent<ShooterController>();
  other.die();
  // Now the fallback applies, and the first display gets its only report.
  EXPECT_EQ(namedReports, 1);

  // A clone is alive again and its display has no listeners of the original's.
  auto copy = other.clone();
  // The original is dead when it is copied, so this shows that the state is reset and not carried
  // over.
  EXPECT_FALSE(static_cast<ShooterController&>(*copy).dead);
  EXPECT_TRUE(static_cast<ShooterHud&>(*named.clone()).onDead.empty());
}

}  // namespace
}  // namespace platform
