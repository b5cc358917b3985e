// An on-screen stand-in for a virtual button presses it for exactly the next frame.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "platform/touch/VirtualButtonTap.h"

namespace platform {
namespace {

TEST(VirtualButtonTapTest, ATapPressesItsButtonForTheNextFrameOnly) {
  engine::Runtime rt;
  auto& tap = rt.createObject("H").addComponent<VirtualButtonTap>();
  tap.buttonName.push_back(
      'H');  // (a literal assignment here trips a GCC 12 -Wrestrict false alarm)
  tap.Tap();
  rt.runFrame(0.02f);
  EXPECT_TRUE(rt.input().getButtonDown("H"));
  rt.runFrame(0.02f);
  EXPECT_FALSE(rt.input().getButton("H"));
  tap.buttonName.clear();
  tap.Tap();
  rt.runFrame(0.02f);
  EXPECT_FALSE(rt.input().getButtonDown("H"));
}

}  // namespace
}  // namespace platform
