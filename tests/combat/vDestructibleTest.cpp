// Destructible props under the shooter's hits: colliders equipped (triggers skipped), retagged
// "Enemy" on the layer "Default"; a hit's damage, push and hit effect, with the sender gone too;
// and the enemy death step leaving props alone while it kills the enemy it touched.
#include <gtest/gtest.h>

#include <vector>

#include "combat/vDestructible.h"
#include "combat/vDestructibleCollider.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/destructibles/Destructible.h"
#include "platform/destructibles/HitEffects.h"
#include "platform/effects/EffectLifetime.h"
#include "play/DamageManager.h"
#include "play/EnemyDestroyer.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::Vec3;

// Builds crates out of engine and platform components and hits them through
// vDestructibleCollider::TakeDamage, which records damage on the Destructible, pushes the
// Rigidbody and plays a HitEffects entry. The last test goes the other way: it delivers collisions
// to an EnemyDestroyer and uses the score to tell which enemy died. DamageManager::_instance is
// static, so the fixture empties it around each test.
class vDestructibleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    DamageManager::_instance.reset();
  }
  void TearDown() override {
    DamageManager::_instance.reset();
    GameTest::TearDown();
  }

  /// A crate at (0, 0, 0) with a body, a solid box, a trigger child and a tagged solid child;
  /// `spark` becomes its hit effect when given.
  engine::GameObject& crate(engine::GameObject* spark = nullptr) {
    auto& o = rt.createObject("Crate");
    // The crate stays inactive while it is built, so the child colliders, the body and the
    // multiplier are all in place when its components are enabled.
    o.setActive(false);
    o.addComponent<engine::BoxCollider>();
    auto& body = o.addComponent<engine::Rigidbody>();
    // Without gravity the velocity after a fixed step holds nothing but the push of the hit.
    body.setUseGravity(false);
    o.addComponent<platform::Destructible>().health = 100;
    if (spark) o.addComponent<platform::HitEffects>().effects = {spark};
    auto& trigger = rt.createObject("Zone", &o);
    trigger.addComponent<engine::BoxCollider>().setTrigger(true);
    auto& lid = rt.createObject("Lid", &o);
    // The tag and layer start at values other than the expected "Enemy" and "Default", so the
    // change can be seen.
    lid.setTag("Untagged");
    lid.setLayer(3);
    lid.addComponent<engine::BoxCollider>();
    o.addComponent<vDestructible>().forceMultiplier = 0.5f;
    o.setActive(true);
    return o;
  }

  engine::PhysicsWorld world{rt};
};

TEST_F(vDestructibleTest, SolidCollidersAreEquippedRetaggedAndMovedToDefault) {
  engine::GameObject& o = crate();
  auto* own = o.getComponent<vDestructibleCollider>();
  auto* lid = o.child("Lid")->getComponent<vDestructibleCollider>();
  ASSERT_TRUE(own);
  ASSERT_TRUE(lid);
  EXPECT_EQ(o.child("Zone")->getComponent<vDestructibleCollider>(), nullptr) << "trigger skipped";
  EXPECT_FLOAT_EQ(lid->forceMultiplier(), 0.5f);
  // The lid has no Destructible or Rigidbody of its own. Its receiver refers to those of the
  // crate, so a hit on a part counts for the whole prop.
  EXPECT_EQ(lid->_destObj.get(), o.getComponent<platform::Destructible>());
  EXPECT_EQ(lid->_rbody.get(), o.getComponent<engine::Rigidbody>());
  EXPECT_EQ(o.child("Lid")->tag(), "Enemy");
  EXPECT_EQ(o.child("Lid")->layer(), engine::Layers::nameToLayer("Default"));
}

TEST_F(vDestructibleTest, AHitDamagesPushesAndPlaysTheAxeEffect) {
  struct Case {
    const char* what;
    Vec3 hit;
    float multiplier;
    Vec3 velocity;  // body of 1 kg: the impulse is the velocity change
  };
  // The height of the hit is used for both ends of the direction, so a push is level and a hit
  // straight above gives a zero vector. For the first case (0, 1, 0) - (2, 1, -1) = (-2, 0, 1),
  // and 10 * 0.5 = 5 makes it (-10, 0, 5). The length of the vector counts too: it is not
  // normalised.
  const Case cases[] = {
      // d = (0, y, 0) - hit = (-2, 0, 1); 10 points at 0.5: 5 times d.
      {"10 points at 0.5", {2, 1, -1}, 0.5f, {-10, 0, 5}},
      {"0 or less becomes 0.5", {2, 1, -1}, 0, {-10, 0, 5}},
      {"right above: no push", {0, 3, 0}, 0.5f, {0, 0, 0}},
  };
  auto& spark = rt.createObject("Spark");
  spark.setActive(false);
  auto& shooter = rt.createObject("Shooter");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject& o = crate(&spark);
    auto* receiver = o.getComponent<vDestructibleCollider>();
    // A multiplier of 0 is replaced by 0.5, so the second case expects the same push as the first,
    // and the value read back is 0.5 in every case.
    receiver->setForceMultiplier(c.multiplier);
    rt.runFrame(engine::Runtime::kFixedDelta);
    receiver->TakeDamage({10, &shooter, c.hit});
    EXPECT_FLOAT_EQ(o.getComponent<platform::Destructible>()->damageTaken, 10);
    EXPECT_FLOAT_EQ(receiver->forceMultiplier(), 0.5f);
    const Vec3 v = o.getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
    auto* fx = o.getComponent<platform::HitEffects>();
    EXPECT_EQ(fx->played(), 1);
    EXPECT_EQ(fx->lastKind(), static_cast<int>(platform::HitKind::Axe));
    EXPECT_TRUE(engine::Log::get().contains("[Crate] was hit for 10 points of damage!"));
    // Each case needs a fresh crate, because damage, velocity and the number of effects played
    // would otherwise add up.
    rt.destroy(&o);
    rt.runFrame(engine::Runtime::kFixedDelta);
  }
}

TEST_F(vDestructibleTest, TheEffectFacesAgainstTheSenderOrFromTheHitWhenItIsGone) {
  auto& spark = rt.createObject("Spark");
  spark.setActive(false);
  auto& shooter = rt.createObject("Shooter");
  shooter.transform().setRotation(engine::Quat::euler(0, 90, 0));  // facing +X
  engine::GameObject& o = crate(&spark);
  auto* receiver = o.getComponent<vDestructibleCollider>();
  // Returns the forward direction of the last effect found, or a zero vector if there is none. The
  // answer is clear only while a single effect exists, so the first one is destroyed before the
  // second hit.
  auto facingOfLastEffect = [&] {
    Vec3 f{};
    for (platform::EffectLifetime* e : rt.findObjectsOfType<platform::EffectLifetime>())
      f = e->gameObject().transform().forward();
    return f;
  };
  // The sender faces +X, so the effect has to face -X. The hit point lies on the Z axis, which
  // keeps this result apart from the one worked out without a sender.
  receiver->TakeDamage({1, &shooter, {0, 0, 2}});
  EXPECT_NEAR(facingOfLastEffect().x, -1, 1e-3f);
  rt.destroy(&shooter);
  rt.runFrame(kFrame);
  for (platform::EffectLifetime* e : rt.findObjectsOfType<platform::EffectLifetime>())
    rt.destroy(&e->gameObject());
  rt.runFrame(kFrame);
  // Without a sender the direction runs from the hit at (0, 0, 2) to the collider at the origin,
  // which is -Z.
  receiver->TakeDamage({1, nullptr, {0, 0, 2}});
  EXPECT_NEAR(facingOfLastEffect().z, -1, 1e-3f) << "from the hit point to the collider";
}

// The receiver is added by hand and finds no Destructible, so the hit must end before the damage
// line is logged.
TEST_F(vDestructibleTest, APropWithoutADestructibleIgnoresTheHit) {
  auto& o = rt.createObject("Bench");
  o.addComponent<engine::BoxCollider>();
  auto& receiver = o.addComponent<vDestructibleCollider>();
  receiver.TakeDamage({10, nullptr, {1, 0, 0}});
  EXPECT_FALSE(engine::Log::get().contains("was hit"));
}

TEST_F(vDestructibleTest, TheDeathStepKillsTheEnemyTouchedAndLeavesPropsAlone) {
  auto makeEnemy = [&](const char* name, int cash) -> engine::GameObject& {
    auto& e = rt.createObject(name);
    e.setTag("Enemy");
    e.addComponent<engine::BoxCollider>();
    e.addComponent<DamageManager>().Scorevalue = cash;
    return e;
  };
  struct Case {
    const char* what;
    int touched;  // 0 enemy A, 1 A's child part, 2 an "Enemy" without a DamageManager, 3 a prop
    int score;
  };
  const Case cases[] = {
      {"the enemy touched", 0, 10},
      {"the enemy owning the part touched", 1, 10},
      {"no enemy on it: the latest one", 2, 100},
      {"a prop is no enemy", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreManager::Score = 0;
    // The enemies are worth 10 and 100, so the score names the one that died. A is made before B,
    // which leaves B as the latest instance; a score of 10 therefore proves that the enemy was
    // found from the object touched.
    engine::GameObject& a = makeEnemy("EnemyA", 10);
    auto& part = rt.createObject("Arm", &a);
    part.setTag("Enemy");
    part.addComponent<engine::BoxCollider>();
    engine::GameObject& b = makeEnemy("EnemyB", 100);
    // The wall has the tag but no DamageManager on it, so the step falls back to the latest
    // instance and scores 100.
    auto& wall = rt.createObject("Wall");
    wall.setTag("Enemy");
    wall.addComponent<engine::BoxCollider>();
    engine::GameObject& prop = crate();
    auto& hammer = rt.createObject("Hammer");
    hammer.addComponent<EnemyDestroyer>();
    rt.runFrame(kFrame);
    // The fallback case means something only if B really is the latest, so the case stops here if
    // it is not.
    ASSERT_EQ(DamageManager::_instance.get(), b.getComponent<DamageManager>());

    // The order must match the numbers in Case::touched, which index this array.
    engine::GameObject* touched[] = {&a, &part, &wall, &prop};
    engine::PhysicsDispatch::deliverCollision(
        hammer, engine::Collision::with(*touched[c.touched]->getComponent<engine::Collider>()),
        true);
    EXPECT_EQ(ScoreManager::Score, c.score);
    // The arm is not listed because it is a child of A and goes with it. Clearing everything keeps
    // enemies of one case from being the latest in the next.
    for (engine::GameObject* o : {&a, &b, &wall, &prop, &hammer}) rt.destroy(o);
    rt.runFrame(kFrame);
  }
}

}  // namespace
}  // namespace game
