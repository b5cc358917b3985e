// The object pool: reuse of handed-back clones per template, clones destroyed elsewhere
// forgotten, the published shared pool, and release to the pool that made a clone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Runtime.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Poolable.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

using engine::Quat;
using engine::Vec3;

class ObjectPoolTest : public testing::Test {
 protected:
  ObjectPoolTest() {
    // Clones copy through the registered copiers.
    engine::registerEngineTypes();
    registerWeaponTypes();
    pool = &rt.createObject("Pool").addComponent<ObjectPool>();
    for (auto* t : {&bullet, &spark}) {
      *t = &rt.createObject(t == &bullet ? "Bullet" : "Spark");
      (*t)->addComponent<Poolable>();
      (*t)->setActive(false);
    }
  }

  engine::Runtime rt;
  ObjectPool* pool;
  engine::GameObject* bullet;
  engine::GameObject* spark;
};

TEST_F(ObjectPoolTest, ReusesOnlyHandedBackClonesOfTheSameTemplate) {
  engine::GameObject* a = pool->spawn(*bullet, {1, 2, 3}, Quat::euler(0, 90, 0));
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(a->getComponent<Poolable>()->pool(), pool);
  EXPECT_EQ(a->getComponent<Poolable>()->prefab(), bullet);
  EXPECT_FALSE(bullet->activeSelf()) << "the template stays as it was";

  // A live clone is not handed out twice.
  engine::GameObject* b = pool->spawn(*bullet, {}, {});
  EXPECT_NE(a, b);

  pool->despawn(*a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool->freeCount(), 1);
  // Another template does not take the free clone.
  engine::GameObject* s = pool->spawn(*spark, {}, {});
  EXPECT_NE(s, a);
  // The same template does, at the new place.
  EXPECT_EQ(pool->spawn(*bullet, {0, 0, 9}, {}), a);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform().position(), Vec3(0, 0, 9));
  EXPECT_EQ(pool->pooledCount(), 3);
  EXPECT_EQ(pool->freeCount(), 0);

  // A clone deactivated by other code is not handed out.
  b->setActive(false);
  EXPECT_NE(pool->spawn(*bullet, {}, {}), b);
}

TEST_F(ObjectPoolTest, ForgetsClonesDestroyedElsewhere) {
  engine::GameObject* a = pool->spawn(*bullet, {}, {});
  pool->despawn(*a);
  rt.destroy(a);
  rt.runFrame(1.0f / 60);
  engine::GameObject* b = pool->spawn(*bullet, {}, {});
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(pool->pooledCount(), 1);
}

// Whatever order clones come back in, the one made first is handed out first; clones destroyed
// elsewhere in numbers (free or live) are skipped and forgotten.
TEST_F(ObjectPoolTest, HandsOutTheEarliestFreeCloneAndForgetsManyDestroyed) {
  std::vector<engine::GameObject*> made;
  made.reserve(4);
  for (int i = 0; i < 4; ++i) made.push_back(pool->spawn(*bullet, {}, {}));
  for (int i : {3, 1, 2, 0}) pool->despawn(*made[static_cast<std::size_t>(i)]);
  pool->despawn(*made[1]);  // handed back twice: still one free clone
  EXPECT_EQ(pool->freeCount(), 4);
  rt.destroy(made[0]);
  rt.runFrame(1.0f / 60);
  EXPECT_EQ(pool->spawn(*bullet, {}, {}), made[1]);
  EXPECT_EQ(pool->spawn(*bullet, {}, {}), made[2]);
  EXPECT_EQ(pool->spawn(*bullet, {}, {}), made[3]);
  EXPECT_EQ(pool->freeCount(), 0);

  std::vector<engine::GameObject*> churn;
  churn.reserve(300);
  for (int i = 0; i < 300; ++i) churn.push_back(pool->spawn(*bullet, {}, {}));
  for (std::size_t i = 0; i < churn.size(); ++i) {
    if (i % 2 == 0) pool->despawn(*churn[i]);
    rt.destroy(churn[i]);
  }
  rt.runFrame(1.0f / 60);
  for (int i = 0; i < 300; ++i) pool->spawn(*spark, {}, {});
  EXPECT_EQ(pool->pooledCount(), 303);
  EXPECT_EQ(pool->freeCount(), 0);
  engine::GameObject* fresh = pool->spawn(*bullet, {}, {});
  ASSERT_TRUE(fresh);
  EXPECT_EQ(pool->pooledCount(), 304);
}

TEST_F(ObjectPoolTest, PublishesTheFirstPoolAliveAndReleasesToTheMaker) {
  EXPECT_EQ(ObjectPool::main.get(), pool);
  auto& second = rt.createObject("Second").addComponent<ObjectPool>();
  EXPECT_EQ(ObjectPool::main.get(), pool);

  // A clone of the second pool goes back to it, not to the shared one.
  engine::GameObject* mine = second.spawn(*bullet, {}, {});
  ObjectPool::release(*mine);
  EXPECT_EQ(second.freeCount(), 1);
  EXPECT_EQ(pool->freeCount(), 0);

  // Poolable templates go through the shared pool; others are cloned and destroyed.
  auto& plain = rt.createObject("Plain");
  plain.setActive(false);
  engine::GameObject* pooled = ObjectPool::spawnOrClone(*bullet, {}, {});
  engine::GameObject* cloned = ObjectPool::spawnOrClone(plain, {}, {});
  ASSERT_TRUE(pooled && cloned);
  EXPECT_TRUE(cloned->activeSelf());
  engine::Handle<engine::GameObject> clonedHandle = cloned;
  ObjectPool::release(*pooled);
  ObjectPool::release(*cloned);
  rt.runFrame(1.0f / 60);
  EXPECT_EQ(pool->freeCount(), 1);
  EXPECT_FALSE(clonedHandle);

  rt.destroy(&pool->gameObject());
  rt.runFrame(1.0f / 60);
  EXPECT_FALSE(ObjectPool::main);
  auto& third = rt.createObject("Third").addComponent<ObjectPool>();
  EXPECT_EQ(ObjectPool::main.get(), &third);
}

TEST_F(ObjectPoolTest, APoolKeepsItsOwnObject) {
  engine::GameObject& enemy = pool->gameObject();
  pool->despawn(enemy);
  EXPECT_FALSE(enemy.activeSelf());
  EXPECT_EQ(pool->freeCount(), 1);
}

}  // namespace
}  // namespace platform
