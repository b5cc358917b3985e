// The shooter's hits reach damage receivers: a ray or projectile that hits a collider whose
// object or a parent carries a receiver calls its `TakeDamage` with the damage, the sender and
// the hit point, and sends no "ApplyDamage" there; other targets still hear "ApplyDamage".
#include <gtest/gtest.h>

#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/shooter/DamageReceiver.h"
#include "platform/weapons/DamagePack.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

/// A receiver that also answers "ApplyDamage", to show that it hears only `TakeDamage`.
class Receiver : public engine::Behaviour, public DamageReceiver {
 public:
  std::vector<ShooterDamage> taken;
  int applied = 0;
  void TakeDamage(ShooterDamage damage) override { taken.push_back(damage); }
  engine::Transform& receiverTransform() override { return transform(); }
  engine::GameObject& receiverObject() override { return gameObject(); }
  void ApplyDamage(const DamagePack& /*pack*/) { ++applied; }
  static void registerType(engine::TypeBuilder<Receiver>& t) {
    t.operation("ApplyDamage", &Receiver::ApplyDamage);
  }
};

class Enemy : public engine::Behaviour {
 public:
  int applied = 0;
  void ApplyDamage(const DamagePack& /*pack*/) { ++applied; }
  static void registerType(engine::TypeBuilder<Enemy>& t) {
    t.operation("ApplyDamage", &Enemy::ApplyDamage);
  }
};

class DamageReceiverTest : public testing::Test {
 protected:
  DamageReceiverTest() {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    registerWeaponTypes();
    engine::TypeRegistry::get().add<Receiver>("ShooterTestReceiver", &Receiver::registerType);
    engine::TypeRegistry::get().add<Enemy>("ShooterTestEnemy", &Enemy::registerType);
    engine::TypeRegistry::get().install(rt);
    shooter = &rt.createObject("Shooter");
    shooter->transform().setPosition({0, 1, 0});
    weapon = &shooter->addComponent<WeaponLauncher>();
    Launcher ray;
    ray.isRay = true;
    ray.damage = 12;
    ray.fireInterval = 0;
    ray.ammo = 0;
    ray.range = 50;
    weapon->launchers = {ray};
  }
  /// A box 10 m ahead of the shooter (its front face at z = 9).
  engine::GameObject& boxAhead(engine::GameObject* parent = nullptr) {
    auto& box = rt.createObject("Box", parent);
    box.transform().setPosition({0, 1, 10});
    box.addComponent<engine::BoxCollider>().setSize({2, 2, 2});
    return box;
  }

  engine::Runtime rt;
  engine::PhysicsWorld world{rt};
  engine::GameObject* shooter;
  WeaponLauncher* weapon;
};

TEST_F(DamageReceiverTest, AHitOnAReceiverOrItsChildTakesDamageInsteadOfTheMessage) {
  for (bool onParent : {false, true}) {
    SCOPED_TRACE(onParent ? "receiver on the collider's parent" : "receiver on the collider");
    auto& holder = rt.createObject("Prop");
    engine::GameObject& box = boxAhead(onParent ? &holder : nullptr);
    Receiver& receiver = (onParent ? holder : box).addComponent<Receiver>();
    rt.runFrame(engine::Runtime::kFixedDelta);

    ASSERT_TRUE(weapon->Launch());
    ASSERT_EQ(receiver.taken.size(), 1u);
    EXPECT_EQ(receiver.taken[0].damageValue, 12);
    EXPECT_EQ(receiver.taken[0].sender.get(), shooter);
    EXPECT_NEAR(receiver.taken[0].hitPosition.z, 9.0f, 1e-3f);
    EXPECT_EQ(receiver.applied, 0);
    rt.destroy(&holder);
    rt.destroy(&box);
    rt.runFrame(engine::Runtime::kFixedDelta);
  }
}

TEST_F(DamageReceiverTest, AnEnemyStillHearsApplyDamage) {
  Enemy& enemy = boxAhead().addComponent<Enemy>();
  rt.runFrame(engine::Runtime::kFixedDelta);
  ASSERT_TRUE(weapon->Launch());
  EXPECT_EQ(enemy.applied, 1);
}

}  // namespace
}  // namespace platform
