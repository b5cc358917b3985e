// The registered names as content uses them: a scene wiring an enemy's weapon (launcher records
// with a pooled projectile template and a muzzle), a shared pool and a player plays out, the
// enemy's projectiles wearing the player down.
#include <gtest/gtest.h>

#include <string>

#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/ai/EnemyWalker.h"
#include "platform/shooter/ShooterController.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Templates", "active": false, "children": [
    {"name": "Bullet", "components": [{"type": "Projectile", "fields": {"lifetime": 2}},
                                      {"type": "Poolable"}]}]},
  {"name": "Pool", "components": [{"type": "ObjectPool"}]},
  {"name": "Player", "tag": "Player", "position": [0, 1, 12], "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 2, 1]}},
    {"type": "ShooterController", "fields": {"health": 50, "speed": 4}}]},
  {"name": "Enemy", "position": [0, 1, 0], "components": [
    {"type": "EnemyWalker", "fields": {"speed": 4, "stopDistance": 6, "attackRange": 30}},
    {"type": "WeaponLauncher", "fields": {"muzzle": {"ref": "/Enemy/Muzzle"}, "launchers": [
      {"projectile": {"ref": "/Templates/Bullet"}, "damage": 7, "speed": 40, "range": 50,
       "fireInterval": 0.5, "ammo": 2, "reloadTime": 1, "isRay": false}]}}],
   "children": [{"name": "Muzzle", "position": [0, 0, 0.5]}]}]})";

TEST(WeaponTypes, AnEnemyWiredInContentShootsThePlayer) {
  engine::registerEngineTypes();
  engine::registerPhysicsTypes();
  registerWeaponTypes();
  engine::Runtime rt;
  engine::TypeRegistry::get().install(rt);
  engine::PhysicsWorld world(rt);
  engine::ContentLibrary lib(rt.assets());
  ASSERT_TRUE(lib.load({{"scenes.json", R"({"scenes": ["Yard"]})"}, {"scenes/Yard.json", kScene}}))
      << (lib.errors().empty() ? "" : lib.errors().front());
  rt.catalogue() = lib.catalogue();
  rt.loadScene(0);
  rt.runFrame(engine::Runtime::kFixedDelta);

  auto* weapon = rt.find("/Enemy")->getComponent<WeaponLauncher>();
  auto* player = rt.find("/Player")->getComponent<ShooterController>();
  ASSERT_TRUE(weapon && player);
  EXPECT_EQ(weapon->launcherCount(), 1);

  // Two rounds, a one-second reload, two more: four shots in 2.5 s, each a hit of 7.
  for (int i = 0; i < 125; ++i) rt.runFrame(engine::Runtime::kFixedDelta);
  EXPECT_EQ(rt.find("/Enemy")->getComponent<EnemyWalker>()->target(), &player->gameObject());
  EXPECT_EQ(weapon->launches(), 4);
  EXPECT_FLOAT_EQ(player->health, 50 - 4 * 7);
  EXPECT_NEAR(rt.find("/Enemy")->transform().position().z, 6, 1e-3);
  ASSERT_TRUE(ObjectPool::main);
  // Each shot lands before the next leaves, so all four are the same pooled clone.
  EXPECT_EQ(ObjectPool::main->pooledCount(), 1);
  EXPECT_EQ(ObjectPool::main->freeCount(), 1);
}

}  // namespace
}  // namespace platform
