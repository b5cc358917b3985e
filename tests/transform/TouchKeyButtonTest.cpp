// The touch-controls flight button: holds its key while pressed through its button, lets go when
// released or when it goes away while pressed, and feeds the control panel like the key.
#include "transform/TouchKeyButton.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class TouchKey : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::GameObject& o = rt.createObject("SpeedUp");
    key = &o.addComponent<TouchKeyButton>();
    key->key = engine::Key::Space;
    button = &o.addComponent<engine::Button>();
    button->onPressCalls.push_back({&o, "pointerDown"});
    button->onReleaseCalls.push_back({&o, "pointerUp"});
    rt.runFrame(kFrame);
  }
  bool spaceHeld() {
    rt.runFrame(kFrame);
    return rt.input().touchHeld("Space");
  }
  TouchKeyButton* key = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(TouchKey, HoldsItsKeyWhilePressed) {
  ASSERT_TRUE(button->pointerPress());
  EXPECT_TRUE(spaceHeld());
  EXPECT_TRUE(spaceHeld());
  button->pointerRelease();
  EXPECT_FALSE(spaceHeld());
}

TEST_F(TouchKey, GoingAwayWhilePressedLetsGo) {
  ASSERT_TRUE(button->pointerPress());
  EXPECT_TRUE(spaceHeld());
  key->gameObject().setActive(false);
  EXPECT_FALSE(spaceHeld());
  key->gameObject().setActive(true);
  ASSERT_TRUE(button->pointerPress());
  EXPECT_TRUE(spaceHeld());
  rt.destroy(&key->gameObject());
  rt.runFrame(kFrame);
  EXPECT_FALSE(spaceHeld());
}

TEST_F(TouchKey, ANamedTouchButtonIsHeldInsteadOfTheKey) {
  key->touchName = "Fire1";
  ASSERT_TRUE(button->pointerPress());
  rt.runFrame(kFrame);
  EXPECT_TRUE(rt.input().touchHeld("Fire1"));
  EXPECT_FALSE(rt.input().touchHeld("Space"));
  button->pointerRelease();
  rt.runFrame(kFrame);
  EXPECT_FALSE(rt.input().touchHeld("Fire1"));
}

}  // namespace
}  // namespace game
