// The snap-scrolling list: snap positions spread over 0..1, the released list easing toward the
// selected item and growing it, the held pointer freezing the snap but not the scaling, and the
// lists too short to have a spacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Scrollbar.h"
#include "frontend/SwipeMenu.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class SwipeMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    app::registerAllTypes();
    engine::Log::get().startCapture();
  }
  void TearDown() override { engine::Log::get().stopCapture(); }

  SwipeMenu& build(int items) {
    engine::GameObject& list = rt.createObject("Levels");
    auto& menu = list.addComponent<SwipeMenu>();
    for (int i = 0; i < items; ++i) rt.createObject("Level" + std::to_string(i + 1), &list);
    engine::GameObject& barObject = rt.createObject("LevelScroll");
    bar = &barObject.addComponent<engine::Scrollbar>();
    menu.ScrollBar = &barObject;
    return menu;
  }
  engine::Vec3 scale(SwipeMenu& m, std::size_t i) const {
    return m.gameObject().child(i)->transform().localScale();
  }

  engine::Runtime rt;
  engine::Scrollbar* bar = nullptr;
};

TEST_F(SwipeMenuTest, ReleasedListEasesTowardTheSelectedItemAndGrowsIt) {
  SwipeMenu& m = build(5);
  m.scroll_pos = 0.55f;  // inside item 2's window (0.375, 0.625)
  bar->setValue(0.55f);
  rt.runFrame(kFrame);
  EXPECT_EQ(m.pos, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_NEAR(bar->value(), 0.55f + (0.5f - 0.55f) * 0.1f, 1e-6);
  EXPECT_NEAR(scale(m, 2).x, 1 + (2 - 1) * 0.1f, 1e-6);
  EXPECT_NEAR(scale(m, 0).y, 1 + (0.8f - 1) * 0.1f, 1e-6);
  EXPECT_EQ(scale(m, 1).z, 0);
  for (int i = 0; i < 300; ++i) rt.runFrame(kFrame);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
  EXPECT_NEAR(scale(m, 2).x, 2, 1e-4);
  EXPECT_NEAR(scale(m, 4).x, 0.8f, 1e-4);
}

TEST_F(SwipeMenuTest, WhileThePointerIsHeldTheListFollowsTheBarAndStillScales) {
  SwipeMenu& m = build(3);
  rt.input().setPointer(true);
  bar->setValue(0.9f);  // item 2's window is (0.75, 1.25)
  rt.runFrame(kFrame);
  EXPECT_EQ(m.scroll_pos, 0.9f);
  EXPECT_EQ(bar->value(), 0.9f);
  EXPECT_GT(scale(m, 2).x, 1);
  EXPECT_LT(scale(m, 0).x, 1);
  rt.input().setPointer(false);
  rt.runFrame(kFrame);
  EXPECT_GT(bar->value(), 0.9f);  // released: eases toward 1
  EXPECT_EQ(m.scroll_pos, 0.9f);  // keeps the value it had at release
}

TEST_F(SwipeMenuTest, TwoItemsSitAtTheEndsAndTheMiddleSelectsNeither) {
  SwipeMenu& m = build(2);
  m.scroll_pos = 0.5f;
  bar->setValue(0.5f);
  rt.runFrame(kFrame);
  EXPECT_EQ(m.pos, (std::vector<float>{0, 1}));
  EXPECT_EQ(bar->value(), 0.5f);
  EXPECT_LT(scale(m, 0).x, 1);
  EXPECT_LT(scale(m, 1).x, 1);
}

TEST_F(SwipeMenuTest, OneItemNeitherSnapsNorScalesAndSaysSoOnce) {
  SwipeMenu& m = build(1);
  bar->setValue(0.3f);
  for (int i = 0; i < 3; ++i) rt.runFrame(kFrame);
  EXPECT_EQ(bar->value(), 0.3f);
  EXPECT_EQ(scale(m, 0).x, 1);
  EXPECT_EQ(engine::Log::get().count("SwipeMenu: fewer than two items"), 1u);
}

}  // namespace
}  // namespace game
