// Shots that hit: a projectile or a ray delivers "ApplyDamage" with the launcher's pack to a
// receiver registered with that operation, passes through its owner's colliders, ends at its
// range, and goes back to its pool or is destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Poolable.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

using engine::Vec3;

/// A receiver as the game writes one: an operation "ApplyDamage" taking the pack by value.
class Target : public engine::Behaviour {
 public:
  std::vector<DamagePack> hits;
  void ApplyDamage(const DamagePack& pack) { hits.push_back(pack); }
  static void registerType(engine::TypeBuilder<Target>& t) {
    t.operation("ApplyDamage", &Target::ApplyDamage);
  }
};

/// The same taking it by const reference.
class RefTarget : public engine::Behaviour {
 public:
  std::vector<DamagePack> hits;
  void ApplyDamage(const DamagePack& pack) { hits.push_back(pack); }
  static void registerType(engine::TypeBuilder<RefTarget>& t) {
    t.operation("ApplyDamage", &RefTarget::ApplyDamage);
  }
};

/// A shooter at the origin facing +Z, with its own body and a shield in front of its muzzle, and
/// a target 10 m ahead.
class ProjectileTest : public testing::Test {
 protected:
  ProjectileTest() {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    registerWeaponTypes();
    engine::TypeRegistry::get().add<Target>("WeaponsTestTarget", &Target::registerType);
    engine::TypeRegistry::get().add<RefTarget>("WeaponsTestRefTarget", &RefTarget::registerType);
    engine::TypeRegistry::get().install(rt);

    shooter = &rt.createObject("Shooter");
    shooter->transform().setPosition({0, 1, 0});
    shooter->addComponent<engine::BoxCollider>();
    shooterHits = &shooter->addComponent<Target>();
    auto& shield = rt.createObject("Shield", shooter);
    shield.transform().setLocalPosition({0, 0, 2});
    shield.addComponent<engine::BoxCollider>().setSize({3, 3, 0.5f});
    shieldHits = &shield.addComponent<Target>();
    weapon = &shooter->addComponent<WeaponLauncher>();

    target = &rt.createObject("Target");
    target->transform().setPosition({0, 1, 10});
    target->addComponent<engine::BoxCollider>().setSize({2, 2, 2});
    targetHits = &target->addComponent<Target>();
    targetRefHits = &target->addComponent<RefTarget>();

    bullet = &rt.createObject("Bullet");
    bullet->addComponent<Projectile>();
    bullet->setActive(false);

    Launcher l;
    l.projectile = bullet;
    l.damage = 25;
    l.speed = 50;
    l.range = 100;
    l.fireInterval = 0;
    l.ammo = 0;
    weapon->launchers = {l};
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) rt.runFrame(engine::Runtime::kFixedDelta);
  }
  /// Live clones of the bullet template (the template itself excluded).
  std::vector<Projectile*> liveShots() const {
    std::vector<Projectile*> out;
    for (Projectile* p : rt.findObjectsOfType<Projectile>())
      if (&p->gameObject() != bullet) out.push_back(p);
    return out;
  }

  engine::Runtime rt;
  engine::PhysicsWorld world{rt};
  engine::GameObject* shooter;
  engine::GameObject* target;
  engine::GameObject* bullet;
  WeaponLauncher* weapon;
  Target* shooterHits;
  Target* shieldHits;
  Target* targetHits;
  RefTarget* targetRefHits;
};

TEST_F(ProjectileTest, AHitDeliversThePackAndNeverTheOwner) {
  rt.runFrame(engine::Runtime::kFixedDelta);
  ASSERT_TRUE(weapon->Launch());
  std::vector<Projectile*> shots = liveShots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->damage, 25);
  EXPECT_EQ(shots[0]->owner.get(), shooter);
  engine::Handle<engine::GameObject> shot = &shots[0]->gameObject();

  // 50 m/s: 1 m per tick; the target's face is 9 m ahead, where a tick's segment ends.
  ticks(12);
  ASSERT_EQ(targetHits->hits.size(), 1u);
  EXPECT_EQ(targetHits->hits[0].Damage, 25);
  EXPECT_EQ(targetHits->hits[0].Owner.get(), shooter);
  ASSERT_EQ(targetRefHits->hits.size(), 1u) << "a receiver taking a const reference hears it too";
  EXPECT_EQ(targetRefHits->hits[0].Damage, 25);
  EXPECT_TRUE(shooterHits->hits.empty());
  EXPECT_TRUE(shieldHits->hits.empty()) << "the owner's child collider is passed through";
  EXPECT_FALSE(shot) << "a template without Poolable is cloned and destroyed";

  ticks(10);
  EXPECT_EQ(targetHits->hits.size(), 1u) << "one shot, one hit";
}

TEST_F(ProjectileTest, ARayHitsAtOnceAndPassesThroughTheOwner) {
  weapon->launchers[0].isRay = true;
  weapon->launchers[0].range = 20;
  rt.runFrame(engine::Runtime::kFixedDelta);
  ASSERT_TRUE(weapon->Launch());
  ASSERT_EQ(targetRefHits->hits.size(), 1u);
  EXPECT_EQ(targetRefHits->hits[0].Damage, 25);
  EXPECT_EQ(targetRefHits->hits[0].Owner.get(), shooter);
  EXPECT_TRUE(shieldHits->hits.empty());
  EXPECT_TRUE(liveShots().empty()) << "a ray spawns no projectile";

  // Out of reach of the ray: nothing is hit.
  weapon->launchers[0].range = 5;
  rt.runFrame(engine::Runtime::kFixedDelta);
  ASSERT_TRUE(weapon->Launch());
  EXPECT_EQ(targetRefHits->hits.size(), 1u);
}

TEST_F(ProjectileTest, ShotsEndAtTheirRangeAndGoBackToTheirPool) {
  struct Case {
    const char* name;
    bool poolable;
    bool pool;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"poolable with a shared pool", true, true, true},
      {"poolable without a pool", true, false, false},
      {"not poolable", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.poolable && !bullet->getComponent<Poolable>()) bullet->addComponent<Poolable>();
    if (!c.poolable && bullet->getComponent<Poolable>()) {
      rt.destroy(bullet->getComponent<Poolable>());
    }
    engine::GameObject* poolObject = nullptr;
    if (c.pool) {
      poolObject = &rt.createObject("Pool");
      poolObject->addComponent<ObjectPool>();
    }
    rt.runFrame(engine::Runtime::kFixedDelta);

    // Aim away from the target: 5 m of range is 5 ticks at 1 m per tick.
    weapon->launchers[0].range = 5;
    shooter->transform().setRotation(engine::Quat::euler(0, 180, 0));
    ASSERT_TRUE(weapon->Launch());
    ASSERT_EQ(liveShots().size(), 1u);
    engine::Handle<engine::GameObject> shot = &liveShots()[0]->gameObject();
    ticks(4);
    EXPECT_TRUE(shot && shot->activeSelf());
    ticks(1);
    EXPECT_EQ(static_cast<bool>(shot), c.kept);
    if (c.kept) {
      EXPECT_FALSE(shot->activeSelf());
      EXPECT_NEAR(shot->transform().position().z, -5, 1e-3);
      // The next shot reuses it, starting its travel over from the muzzle.
      ASSERT_TRUE(weapon->Launch());
      EXPECT_TRUE(shot->activeSelf());
      EXPECT_EQ(shot->getComponent<Projectile>()->travelled(), 0);
      EXPECT_NEAR(shot->transform().position().z, 0, 1e-4);
      ticks(6);
    }
    EXPECT_TRUE(liveShots().empty());
    EXPECT_TRUE(targetHits->hits.empty());
    if (poolObject) rt.destroy(poolObject);
    shooter->transform().setRotation({});
    rt.runFrame(engine::Runtime::kFixedDelta);
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

bool sameHit(const engine::RaycastHit& a, const engine::RaycastHit& b) {
  return a.collider == b.collider && a.rigidbody == b.rigidbody && a.point == b.point &&
         a.normal == b.normal && a.distance == b.distance;
}

// Shots cast their segments through the physics world's direct ray walk; it must see exactly
// what `raycast` sees (the same collider, and the same point, normal and distance to the bit),
// or replays of play with shots would drift. A street of every collider kind: boxes turned and
// not, a sphere, a capsule, a body with a child collider, a trigger and an "Ignore Raycast"
// wall, cast at from many spots and headings, through every mask and trigger choice.
TEST(ShotRayTest, TheDirectWalkSeesWhatRaycastSees) {
  engine::registerEngineTypes();
  engine::registerPhysicsTypes();
  engine::Runtime rt;
  engine::TypeRegistry::get().install(rt);
  engine::PhysicsWorld world(rt);

  auto place = [&rt](const char* name, Vec3 at, engine::GameObject* parent = nullptr) {
    auto& o = rt.createObject(name, parent);
    o.transform().setPosition(at);
    return &o;
  };
  place("Ground", {0, -0.5f, 0})->addComponent<engine::BoxCollider>().setSize({60, 1, 60});
  for (int i = 0; i < 6; ++i) {
    auto* b = place("Block", {6.0f * static_cast<float>(i) - 15, 2, 8});
    b->transform().setRotation(engine::Quat::euler({0, 17.0f * static_cast<float>(i), 0}));
    b->addComponent<engine::BoxCollider>().setSize({2, 4, 2});
  }
  place("Ball", {-4, 1, -6})->addComponent<engine::SphereCollider>().setRadius(1.5f);
  place("Post", {5, 1, -6})->addComponent<engine::CapsuleCollider>().setHeight(3);
  auto* car = place("Car", {0, 1, -12});
  car->addComponent<engine::Rigidbody>().setKinematic(true);
  car->addComponent<engine::BoxCollider>().setSize({2, 1, 4});
  place("Roof", {0, 2, -12}, car)->addComponent<engine::BoxCollider>().setSize({1.5f, 0.5f, 2});
  auto& gate = place("Gate", {0, 1, 14})->addComponent<engine::BoxCollider>();
  gate.setSize({8, 3, 0.5f});
  gate.setTrigger(true);
  auto* glass = place("Glass", {0, 1, -18});
  glass->setLayer(2);
  glass->addComponent<engine::BoxCollider>().setSize({8, 3, 0.5f});
  // Round shapes close around the first origin, so that rays pass near them on every side:
  // offset from their objects, lying along each axis, under a scaled parent, and a body that is
  // moved after the last step (its broadphase box lags behind it).
  auto* crowd = place("Crowd", {0, 0, 0});
  crowd->transform().setLocalScale({1.3f, 0.8f, 1.3f});
  for (int i = 0; i < 10; ++i) {
    const float a = 0.628318f * static_cast<float>(i);
    auto* o = place("Round", {2.6f * std::sin(a), 0.7f, 2.6f * std::cos(a)},
                    i % 3 == 0 ? crowd : nullptr);
    if (i % 2) {
      auto& c = o->addComponent<engine::CapsuleCollider>();
      c.setCenter({0, 0.3f, 0});
      c.setDirection(i % 3);
      c.setRadius(0.35f);
    } else {
      o->addComponent<engine::SphereCollider>().setRadius(0.4f);
    }
  }
  auto* walker = place("Walker", {1.5f, 0, -2});
  walker->addComponent<engine::Rigidbody>().setKinematic(true);
  walker->addComponent<engine::CapsuleCollider>().setCenter({0, 1, 0});
  // Some steps, so that standing colliders have moved to the broadphase's tree of standing
  // ones while the body that keeps moving stays in the other.
  for (int i = 0; i < 4; ++i) {
    car->transform().setPosition({0, 1, -12.0f + 0.1f * static_cast<float>(i)});
    rt.runFrame(engine::Runtime::kFixedDelta);
  }
  walker->transform().setPosition({1.0f, 0, -1.2f});

  const Vec3 origins[] = {{0, 1, 0}, {-10, 0.5f, 3}, {12, 3, -3}, {0, 30, 0}, {3, 1, -12}};
  const int masks[] = {engine::Physics::kDefaultRaycastLayers, engine::Physics::kAllLayers, 1};
  int hits = 0;
  for (const Vec3& origin : origins)
    for (int i = 0; i < 72; ++i) {
      const float yaw = 0.0872665f * static_cast<float>(i),
                  pitch = -0.05f * static_cast<float>(i % 9);
      // Unit headings and headings far from unit length, long rays and short ones.
      const Vec3 dir = Vec3{std::sin(yaw), pitch, std::cos(yaw)} * (i % 2 ? 1.0f : 3.5f);
      for (float range : {4.0f, 25.0f, engine::Physics::kInfinity})
        for (int mask : masks)
          for (bool triggers : {false, true}) {
            engine::RaycastHit expected, found;
            const bool was = world.raycast(origin, dir, range, expected, mask, triggers);
            const bool is = world.raycastDirect(origin, dir, range, found, mask, triggers);
            ASSERT_EQ(is, was) << "from (" << origin.x << ", " << origin.y << ", " << origin.z
                               << ") heading " << i << " range " << range;
            if (was) {
              ++hits;
              EXPECT_TRUE(sameHit(found, expected)) << "heading " << i << " range " << range;
            }
          }
    }
  // The fan hits most things it is aimed at, and misses the rest.
  EXPECT_GT(hits, 1000);

  // A fine fan through the crowd, level and slightly tilted: many rays graze a round shape's
  // edge, on either side of it.
  for (int i = 0; i < 3600; ++i) {
    const float yaw = 0.00174533f * static_cast<float>(i),
                pitch = 0.02f * static_cast<float>(i % 5);
    for (const Vec3& origin : {Vec3{0, 1, 0}, Vec3{0.3f, 0.6f, -0.2f}}) {
      engine::RaycastHit expected, found;
      const Vec3 dir{std::sin(yaw), pitch - 0.04f, std::cos(yaw)};
      const bool was =
          world.raycast(origin, dir, 8, expected, engine::Physics::kDefaultRaycastLayers, false);
      ASSERT_EQ(
          world.raycastDirect(origin, dir, 8, found, engine::Physics::kDefaultRaycastLayers, false),
          was)
          << "fine heading " << i;
      if (was) EXPECT_TRUE(sameHit(found, expected)) << "fine heading " << i;
    }
  }
}

}  // namespace
}  // namespace platform
