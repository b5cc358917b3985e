// A played effect stays its lifetime of scaled time and then goes: a plain clone is destroyed,
// a pooled one goes back to its pool and counts again when it is played anew.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/effects/EffectLifetime.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Poolable.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

constexpr float kFrame = 0.1f;

class EffectLifetimeTest : public testing::Test {
 protected:
  EffectLifetimeTest() {
    // Clones copy through the registered copiers.
    engine::registerEngineTypes();
    registerWeaponTypes();
    registerPlatformTypes();
    wreck = &rt.createObject("Wreck");
    wreck->addComponent<EffectLifetime>().seconds = 1;
    wreck->setActive(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.runFrame(kFrame);
  }

  engine::Runtime rt;
  engine::GameObject* wreck;
};

TEST_F(EffectLifetimeTest, APlainCloneIsDestroyedOnceItsTimeIsUp) {
  engine::Handle<engine::GameObject> played(rt.instantiate(*wreck));
  played->setActive(true);
  frames(9);
  EXPECT_TRUE(played);
  // Paused play keeps the effect.
  rt.setTimeScale(0);
  frames(20);
  EXPECT_TRUE(played);
  rt.setTimeScale(1);
  frames(2);
  EXPECT_FALSE(played);
  EXPECT_TRUE(wreck->getComponent<EffectLifetime>()) << "the inactive template never runs";
}

TEST_F(EffectLifetimeTest, APooledEffectGoesBackAndCountsAgainWhenPlayedAnew) {
  wreck->addComponent<Poolable>();
  auto& pool = rt.createObject("Pool").addComponent<ObjectPool>();
  engine::GameObject* first = pool.spawn(*wreck, {0, 0, 0}, engine::Quat());
  ASSERT_TRUE(first);
  frames(11);
  EXPECT_FALSE(first->activeSelf()) << "handed back to its pool";
  EXPECT_EQ(pool.freeCount(), 1);
  engine::GameObject* again = pool.spawn(*wreck, {1, 0, 0}, engine::Quat());
  EXPECT_EQ(again, first);
  frames(5);
  EXPECT_TRUE(again->activeSelf()) << "its count starts again";
  EXPECT_NEAR(again->getComponent<EffectLifetime>()->age(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(EffectLifetimeTest, AnEffectShownInPlaceIsOnlyHiddenAndPlaysAgainWhenShown) {
  wreck->getComponent<EffectLifetime>()->hideOnly = true;
  wreck->setActive(true);
  frames(11);
  ASSERT_TRUE(engine::Handle<engine::GameObject>(wreck));
  EXPECT_FALSE(wreck->activeSelf());
  wreck->setActive(true);
  frames(5);
  EXPECT_TRUE(wreck->activeSelf());
  frames(6);
  EXPECT_FALSE(wreck->activeSelf());
}

}  // namespace
}  // namespace platform
