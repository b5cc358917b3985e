// The enemy on foot: it walks to the nearest active player and stops short, fires its weapon
// only within range (its ray damaging the player), stands still with no target, and finds a new
// one when its target goes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/ai/EnemyWalker.h"
#include "platform/shooter/ShooterController.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

using engine::Vec3;

class EnemyWalkerTest : public testing::Test {
 protected:
  EnemyWalkerTest() {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    registerWeaponTypes();
    engine::TypeRegistry::get().install(rt);
    enemy = &rt.createObject("Enemy");
    enemy->transform().setPosition({0, 1, 0});
    // Facing away from the players, so it has to turn.
    enemy->transform().setEulerAngles({0, 180, 0});
    walker = &enemy->addComponent<EnemyWalker>();
    walker->speed = 5;
    walker->turnSpeed = 360;
    walker->stopDistance = 3;
    walker->attackRange = 10;
  }

  engine::GameObject& player(const char* name, Vec3 at) {
    auto& p = rt.createObject(name);
    p.setTag("Player");
    p.transform().setPosition(at);
    p.addComponent<engine::BoxCollider>().setSize({1, 2, 1});
    return p;
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / 0.05f)); ++i) rt.runFrame(0.05f);
  }
  float heading() const {
    Vec3 f = enemy->transform().forward();
    return std::atan2(f.x, f.z) * engine::kRadToDeg;
  }

  engine::Runtime rt;
  engine::PhysicsWorld world{rt};
  engine::GameObject* enemy;
  EnemyWalker* walker;
};

TEST_F(EnemyWalkerTest, WalksToTheNearestPlayerAndStopsShort) {
  player("Far", {0, 1, 40});
  auto& near = player("Near", {0, 1, 20});
  seconds(1);
  EXPECT_EQ(walker->target(), &near);
  EXPECT_NEAR(enemy->transform().position().z, 5, 0.01);
  EXPECT_NEAR(heading(), 0, 0.01);
  EXPECT_EQ(enemy->transform().position().y, 1) << "walks on the ground";
  seconds(5);
  EXPECT_NEAR(enemy->transform().position().z, 17, 1e-3);
  seconds(1);
  EXPECT_NEAR(enemy->transform().position().z, 17, 1e-3) << "stays put at stopDistance";
}

TEST_F(EnemyWalkerTest, WalksOnFromStandingWhenTheTargetMovesOrItMayComeCloser) {
  // Standing at its stop distance it has nothing to do; each change below gives it some again.
  struct Case {
    const char* change;
    void (*apply)(engine::GameObject& target, EnemyWalker& walker);
    float z;
  };
  const Case cases[] = {
      {"target steps back",
       [](engine::GameObject& t, EnemyWalker&) {
         t.transform().setPosition({0, 1, 30});
       },
       27},
      {"target steps aside",
       [](engine::GameObject& t, EnemyWalker&) {
         t.transform().setPosition({10, 1, 20});
       },
       0},
      {"stop distance shrinks", [](engine::GameObject&, EnemyWalker& w) { w.stopDistance = 1; },
       19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    enemy->transform().setPosition({0, 1, 0});
    walker->stopDistance = 3;
    auto& target = player("Player", {0, 1, 20});
    seconds(6);
    ASSERT_NEAR(enemy->transform().position().z, 17, 1e-3);
    c.apply(target, *walker);
    seconds(6);
    const Vec3 there = target.transform().position(), here = enemy->transform().position();
    EXPECT_NEAR(std::hypot(there.x - here.x, there.z - here.z), walker->stopDistance, 1e-3);
    if (c.z != 0) {
      EXPECT_NEAR(here.z, c.z, 1e-3);
    } else {
      EXPECT_NEAR(heading(), std::atan2(there.x - here.x, there.z - here.z) * engine::kRadToDeg,
                  0.01);
    }
    rt.destroy(&target);
    rt.runFrame(0.05f);
  }
}

TEST_F(EnemyWalkerTest, ATurnOrStepTooSmallToMoveItHoldsOnlyAtTheSameSpeedAndFrameLength) {
  // So slow that a step of a twentieth of a second rounds back to where it stands.
  player("Player", {0, 1, 20});
  enemy->transform().setEulerAngles({0, 0, 0});
  const auto standAt = [this](float speed) {
    enemy->transform().setPosition({0, 1, 16.99f});
    walker->speed = speed;
  };
  standAt(1e-5f);
  seconds(1);
  EXPECT_EQ(enemy->transform().position().z, 16.99f);
  // Off by less than it counts as facing: its rotation is left as it is.
  enemy->transform().setEulerAngles({0, EnemyWalker::kFacingDegrees / 2, 0});
  const engine::Quat facing = enemy->transform().rotation();
  seconds(0.5f);
  EXPECT_TRUE(enemy->transform().rotation() == facing);
  enemy->transform().setEulerAngles({0, 0, 0});

  struct Case {
    const char* change;
    float speed, frame;
  };
  for (const Case& c : {Case{"speed rises", 5, 0.05f}, Case{"frames grow longer", 1e-5f, 0.3f}}) {
    SCOPED_TRACE(c.change);
    standAt(1e-5f);
    seconds(0.5f);
    ASSERT_EQ(enemy->transform().position().z, 16.99f);
    walker->speed = c.speed;
    rt.runFrame(c.frame);
    EXPECT_GT(enemy->transform().position().z, 16.99f);
  }
}

TEST_F(EnemyWalkerTest, FiresOnlyInRangeAndItsRayHurtsThePlayer) {
  auto& p = player("Player", {0, 1, 20});
  auto& health = p.addComponent<ShooterController>();
  auto& gun = enemy->addComponent<WeaponLauncher>();
  Launcher ray;
  ray.isRay = true;
  ray.damage = 10;
  ray.fireInterval = 0.5f;
  ray.ammo = 0;
  gun.launchers = {ray};

  // 20 m away at 5 m/s: out of range for the first two seconds.
  seconds(1.9f);
  EXPECT_EQ(gun.launches(), 0);
  seconds(0.3f);
  EXPECT_EQ(gun.launches(), 1);
  EXPECT_EQ(gun.aimTarget.get(), &p);
  seconds(1);
  EXPECT_EQ(gun.launches(), 3);
  EXPECT_FLOAT_EQ(health.health, 70);

  // The launcher it found on its object goes: it stops firing, and nothing reads the old one.
  rt.destroy(&gun);
  seconds(1);
  EXPECT_EQ(enemy->getComponent<WeaponLauncher>(), nullptr);
  EXPECT_FLOAT_EQ(health.health, 70);
}

TEST_F(EnemyWalkerTest, StandsStillWithoutATargetAndRetargetsWhenItGoes) {
  auto& hidden = player("Hidden", {0, 1, 10});
  hidden.setActive(false);
  auto& untagged = rt.createObject("Bystander");
  untagged.transform().setPosition({0, 1, 8});
  seconds(1);
  EXPECT_EQ(walker->target(), nullptr);
  EXPECT_EQ(enemy->transform().position(), Vec3(0, 1, 0));
  EXPECT_NEAR(std::fabs(heading()), 180, 0.01);

  auto& first = player("First", {10, 1, 0});
  seconds(0.5f);
  EXPECT_EQ(walker->target(), &first);
  EXPECT_GT(enemy->transform().position().x, 0);

  // The target's form is put away: the other player, now active, is hunted.
  first.setActive(false);
  hidden.setActive(true);
  seconds(0.5f);
  EXPECT_EQ(walker->target(), &hidden);
  rt.destroy(&hidden);
  seconds(0.5f);
  EXPECT_EQ(walker->target(), nullptr);
  Vec3 at = enemy->transform().position();
  seconds(1);
  EXPECT_EQ(enemy->transform().position(), at);
}

}  // namespace
}  // namespace platform
