// The destructible damage system: a prop adds up positive damage until its health is used up,
// then breaks into pushed pieces that are cleaned away (destroyed, or handed back to the pool and
// put back together for the next break); hit effects play the effect of a kind and end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/PlatformTypes.h"
#include "platform/destructibles/Destructible.h"
#include "platform/destructibles/HitEffects.h"
#include "platform/effects/EffectLifetime.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Poolable.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

// Damages crates through AddDamage and follows what a break leaves behind, then plays hit effects
// through PlayEffect. The fixture holds one inactive template of two boards, which the crates
// share, and a pool that the pieces use only when the template has a Poolable. Pieces and effect
// copies are watched through handles, which turn false when the object is destroyed, so a test can
// tell destroyed from merely hidden.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class DestructibleTest : public testing::Test {
 protected:
  // Registration comes before any cloning, because clones copy their components through the
  // registered copiers.
  DestructibleTest() {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    registerPlatformTypes();
    registerWeaponTypes();
    engine::TypeRegistry::get().install(rt);
    rt.createObject("Pool").addComponent<ObjectPool>();

    // The crate in pieces: two boards left and right of its centre.
    broken = &rt.createObject("CrateBroken");
    for (float x : {-0.5f, 0.5f}) {
      auto& board = rt.createObject("Board", broken);
      board.transform().setLocalPosition({x, 0, 0});
      board.addComponent<engine::BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
      // Without gravity the boards' speed comes from the break alone, so the test can read the
      // push, including its upward part, directly from the velocity.
      board.addComponent<engine::Rigidbody>().setUseGravity(false);
    }
    broken->setActive(false);
  }
  // Makes a new crate per call, 100 health, with pieces that last one second. The caller gets a
  // reference to the component, which the crate object owns.
  Destructible& crate(engine::Vec3 at = {0, 5, 0}) {
    auto& o = rt.createObject("Crate");
    o.transform().setPosition(at);
    auto& d = o.addComponent<Destructible>();
    d.health = 100;
    d.brokenTemplate = broken;
    d.breakForce = 10;
    d.pieceLifetime = 1;
    return d;
  }
  void run(float seconds) {
    for (int i = 0; i < std::lround(seconds / engine::Runtime::kFixedDelta); ++i)
      rt.runFrame(engine::Runtime::kFixedDelta);
  }

  engine::Runtime rt;
  engine::PhysicsWorld world{rt};
  engine::GameObject* broken;
};

TEST_F(DestructibleTest, DamageAddsUpUntilTheHealthIsUsedUp) {
  struct Case {
    const char* what;
    std::vector<float> hits;
    float taken;
    bool broken;
  };
  const Case cases[] = {
      {"a hit the prop survives", {30}, 30, false},
      {"hits that use the health up", {60, 50}, 110, true},
      {"exactly the health", {100}, 100, true},
      {"no heal, no poison", {-20, 0, kNaN, std::numeric_limits<float>::infinity()}, 0, false},
      {"nothing after the break", {100, 40}, 100, true},
  };
  // A new crate for each case, so no damage carries over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Destructible& d = crate();
    for (float hit : c.hits) d.AddDamage(hit);
    // The total is not capped at the health: 60 + 50 stays 110. Hits after the break add nothing,
    // so 100 and then 40 stays 100.
    EXPECT_FLOAT_EQ(d.damageTaken, c.taken);
    EXPECT_EQ(d.broken(), c.broken);
    EXPECT_EQ(d.gameObject().activeSelf(), !c.broken);
    // Unlike the total, the health left stops at zero: 100 - 110 gives 0, not -10.
    EXPECT_FLOAT_EQ(d.healthLeft(), std::max(0.0f, 100 - c.taken));
  }
}

TEST_F(DestructibleTest, ABreakPushesThePiecesApartAndCleansThemAway) {
  Destructible& d = crate({3, 5, 0});
  rt.runFrame(engine::Runtime::kFixedDelta);
  d.AddDamage(100);
  // A handle rather than a pointer, because the pieces are destroyed later in this test and a raw
  // pointer would dangle.
  engine::Handle<engine::GameObject> pieces = d.pieces();
  ASSERT_TRUE(pieces);
  EXPECT_TRUE(pieces->activeInHierarchy());
  EXPECT_NEAR(pieces->transform().position().x, 3, 1e-4f);
  run(0.1f);
  // Children keep the order of creation, so child 0 is the board at -0.5 and child 1 the one at
  // +0.5.
  const engine::Vec3 left = pieces->child(0)->getComponent<engine::Rigidbody>()->velocity();
  const engine::Vec3 right = pieces->child(1)->getComponent<engine::Rigidbody>()->velocity();
  EXPECT_LT(left.x, -1);
  EXPECT_GT(right.x, 1);
  EXPECT_GT(left.y, 1) << "pieces lift off";

  // Together with the 0.1 seconds above this makes 1.2, just past the piece lifetime of 1.
  run(1.1f);
  EXPECT_FALSE(pieces) << "a plain clone is destroyed after the piece lifetime";
}

TEST_F(DestructibleTest, PooledPiecesComeBackTogetherForTheNextBreak) {
  // This component on the template is what turns destroying the pieces into handing them back.
  broken->addComponent<Poolable>();
  Destructible& first = crate();
  rt.runFrame(engine::Runtime::kFixedDelta);
  first.AddDamage(100);
  engine::Handle<engine::GameObject> pieces = first.pieces();
  ASSERT_TRUE(pieces);
  run(1.2f);
  ASSERT_TRUE(pieces) << "handed back, not destroyed";
  EXPECT_FALSE(pieces->activeSelf());

  Destructible& second = crate({-4, 5, 0});
  rt.runFrame(engine::Runtime::kFixedDelta);
  second.AddDamage(100);
  EXPECT_EQ(second.pieces(), pieces.get()) << "the pool's copy is reused";
  // The first break scattered the boards, so they must be put back to their offsets around the new
  // crate: -4 - 0.5 = -4.5 and -4 + 0.5 = -3.5. It is read before another frame lets the push move
  // them.
  EXPECT_NEAR(pieces->child(0)->transform().position().x, -4.5f, 1e-3f);
  EXPECT_NEAR(pieces->child(1)->transform().position().x, -3.5f, 1e-3f);
}

TEST_F(DestructibleTest, HitEffectsPlayTheKindAtTheHitAndEnd) {
  auto& spark = rt.createObject("Spark");
  spark.setActive(false);
  auto& prop = rt.createObject("Prop");
  auto& fx = prop.addComponent<HitEffects>();
  fx.effectLifetime = 0.5f;
  rt.runFrame(engine::Runtime::kFixedDelta);

  EXPECT_FALSE(fx.PlayEffect(static_cast<int>(HitKind::Axe), {}, {0, 0, 1}))
      << "no effects configured";
  EXPECT_EQ(fx.played(), 0);
  EXPECT_EQ(fx.lastKind(), -1);

  // With a single effect in the list, the Axe kind lies past its end and falls back to the last
  // entry.
  fx.effects = {&spark};
  const engine::Vec3 at{1, 2, 3};
  ASSERT_TRUE(fx.PlayEffect(static_cast<int>(HitKind::Axe), at, {1, 0, 0}))
      << "a kind past the list plays the last effect";
  EXPECT_FALSE(fx.PlayEffect(-1, at, {1, 0, 0}));
  // Neither the call with an empty list nor the one with a negative kind counts, and the last kind
  // stays that of the effect that played.
  EXPECT_EQ(fx.played(), 1);
  EXPECT_EQ(fx.lastKind(), static_cast<int>(HitKind::Axe));
  std::vector<engine::GameObject*> copies;
  // The template has no EffectLifetime, so this finds just the copy, which was given one when it
  // was played.
  for (EffectLifetime* life : rt.findObjectsOfType<EffectLifetime>())
    copies.push_back(&life->gameObject());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(copies[0], &spark) << "a copy plays, not the template";
  EXPECT_NEAR(copies[0]->transform().position().y, 2, 1e-4f);
  // The copy faces along the direction passed with the hit, here +X.
  EXPECT_NEAR(copies[0]->transform().forward().x, 1, 1e-4f);

  engine::Handle<engine::GameObject> copy = copies[0];
  // Just past the effectLifetime of 0.5 set above.
  run(0.6f);
  EXPECT_FALSE(copy) << "an effect without its own lifetime is given one";
}

}  // namespace
}  // namespace platform
