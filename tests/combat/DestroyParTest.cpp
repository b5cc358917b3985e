// An effect with `DestroyPar` is gone 1.5 s after its first frame, with its children.
#include <gtest/gtest.h>

#include "combat/DestroyPar.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class DestroyParTest : public GameTest {};

TEST_F(DestroyParTest, TheObjectGoesOneAndAHalfSecondsAfterItsFirstFrame) {
  auto& effect = rt.createObject("Burst");
  auto& spark = rt.createObject("Spark", &effect);
  effect.addComponent<DestroyPar>();
  engine::Handle<engine::GameObject> whole = &effect;
  engine::Handle<engine::GameObject> part = &spark;
  rt.runFrame(kFrame);
  run(1.4f);
  EXPECT_TRUE(whole);
  run(0.2f);
  EXPECT_FALSE(whole);
  EXPECT_FALSE(part);
}

}  // namespace
}  // namespace game
