// The attacks' steps in the effects package: which attack bools each effect kind clears, and the
// enemy death step through a moving effect and a force sphere: the touched enemy dies (never the
// registered other one), once however many ticks it stays inside, props and a missing enemy are
// left alone, and the kills happen without a `ParticleEffect` too.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/ParticleEffect.h"
#include "combat/vDestructibleCollider.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/effects/ForceSphereEffect.h"
#include "platform/effects/MovingEffect.h"
#include "platform/effects/RaycastCollisionEffect.h"
#include "play/DamageManager.h"
#include "play/ScoreManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

constexpr const char* kBools[] = {"Attack", "GreenAttack", "IceAttack", "PinkAttack", "RedAttack"};

class AttackEffectHooksTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    DamageManager::_instance.reset();
    for (const char* name : kBools) ctrl.addParameter(name, engine::AnimatorParamKind::Bool);
    ctrl.addLayer("Base").addState({.name = "Idle", .loop = true});
  }
  void TearDown() override {
    DamageManager::_instance.reset();
    GameTest::TearDown();
  }
  /// An enemy worth `cash` at `at`: a body, a solid box and its health.
  engine::GameObject& enemy(const char* name, engine::Vec3 at, int cash) {
    auto& o = rt.createObject(name);
    o.setTag("Enemy");
    o.transform().setPosition(at);
    o.addComponent<engine::Rigidbody>().setUseGravity(false);
    o.addComponent<engine::BoxCollider>();
    o.addComponent<DamageManager>().Scorevalue = cash;
    return o;
  }
  /// A robot model with a `ParticleEffect` and every bool set.
  engine::Animator& colourRobot() {
    auto& model = rt.createObject("Model");
    auto& a = model.addComponent<engine::Animator>(&ctrl);
    model.addComponent<ParticleEffect>();
    for (const char* name : kBools) a.setBool(name, true);
    return a;
  }
  std::string bools(const engine::Animator& a) {
    std::string out;
    for (const char* name : kBools) out += a.getBool(name) ? '1' : '0';
    return out;
  }

  engine::PhysicsWorld world{rt};
  engine::AnimatorController ctrl{"Colours"};
};

TEST_F(AttackEffectHooksTest, EachEffectKindClearsItsOwnAttackBools) {
  engine::Animator& a = colourRobot();
  rt.runFrame(kFrame);
  auto& ray = rt.createObject("Ray");
  ray.addComponent<platform::RaycastCollisionEffect>();
  EXPECT_EQ(bools(a), "11101") << "a ray-cast update clears \"PinkAttack\"";
  rt.destroy(&ray);

  auto& sphere = rt.createObject("Sphere");
  sphere.addComponent<platform::ForceSphereEffect>();
  rt.runFrame(kFrame);
  EXPECT_EQ(bools(a), "11101") << "an empty sphere clears nothing";
  auto& crate = rt.createObject("Crate");
  crate.addComponent<engine::Rigidbody>().setUseGravity(false);
  crate.addComponent<engine::BoxCollider>();
  rt.runFrame(kFrame);
  EXPECT_EQ(bools(a), "10001") << "a body inside clears \"IceAttack\" and \"GreenAttack\"";
  rt.destroy(&sphere);

  for (const char* name : kBools) a.setBool(name, true);
  rt.createObject("Bolt").addComponent<platform::MovingEffect>().maxDistance = 100;
  rt.runFrame(kFrame);
  EXPECT_EQ(bools(a), "00000") << "a moving effect clears all five as it moves";
  a.setBool("Attack", true);  // "H" pressed while it flies
  rt.runFrame(kFrame);
  EXPECT_FALSE(a.getBool("Attack"));
}

TEST_F(AttackEffectHooksTest, ASphereKillsTheEnemyItHoldsOnceAndNeverTheRegisteredOther) {
  enemy("Touched", {2, 0, 0}, 40);
  enemy("Registered", {50, 0, 0}, 100);  // starts last: it is `_instance`
  rt.runFrame(kFrame);
  ASSERT_EQ(DamageManager::_instance->gameObject().name(), "Registered");
  rt.createObject("Blast").addComponent<platform::ForceSphereEffect>().radius = 4;
  // Three physics ticks in one frame: the enemy is still there (removal is at the frame's end).
  rt.runFrame(0.06f);
  run(0.5f);
  EXPECT_EQ(ScoreManager::Score, 40) << "one death, of the touched enemy";
  EXPECT_NE(rt.find("Registered"), nullptr);
  EXPECT_EQ(rt.find("Touched"), nullptr);
}

TEST_F(AttackEffectHooksTest, AMovingEffectKillsWhatItHitsWithoutAnyColourRobot) {
  enemy("Ahead", {0, 0, 6}, 25);
  auto& bolt = rt.createObject("Bolt").addComponent<platform::MovingEffect>();
  bolt.speed = 30;
  engine::Log::get().mark();
  run(0.5f);
  EXPECT_EQ(ScoreManager::Score, 25);
  EXPECT_EQ(engine::Log::get().count("MovingEffect hit Enemy"), 1u);
}

TEST_F(AttackEffectHooksTest, PropsAndCollidersWithNoEnemyToActOnKillNothing) {
  auto& prop = rt.createObject("Barrel");
  prop.addComponent<engine::Rigidbody>().setUseGravity(false);
  prop.addComponent<engine::BoxCollider>();
  prop.addComponent<vDestructibleCollider>();  // retags it "Enemy"
  auto& stray = rt.createObject("Stray");
  stray.setTag("Enemy");
  stray.transform().setPosition({0, 0, 1.5f});
  stray.addComponent<engine::Rigidbody>().setUseGravity(false);
  stray.addComponent<engine::BoxCollider>();
  rt.runFrame(kFrame);
  ASSERT_EQ(prop.tag(), "Enemy");
  engine::Log::get().mark();
  rt.createObject("Blast").addComponent<platform::ForceSphereEffect>().radius = 3;
  rt.runFrame(kFrame);
  EXPECT_EQ(engine::Log::get().count("no enemy is registered"), 1u) << "the stray, not the prop";
  EXPECT_EQ(ScoreManager::Score, 0);
  EXPECT_NE(rt.find("Barrel"), nullptr);
}

}  // namespace
}  // namespace game
