// The aim toggle: it reaches the shooter's always-aim mode and swaps the zoom buttons, also in
// the first half second before its own look-up; with no shooter in the scene it changes nothing.
#include <gtest/gtest.h>

#include "combat/Aiming.h"
#include "engine/Log.h"
#include "platform/shooter/ShooterController.h"
#include "platform/shooter/ShooterManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Builds a shooter and an aim toggle with its two zoom buttons, then checks the shooter's mode and
// which button is active after each call. `toggle` starts with only `zoomin` active, the state
// `NotAim` must bring back, and it sets the button pointers, so it has to run before they are
// read.
class AimingTest : public GameTest {
 protected:
  Aiming& toggle() {
    zoomin = &rt.createObject("ZoomIn");
    zoomout = &rt.createObject("ZoomOut");
    zoomout->setActive(false);
    auto& a = rt.createObject("Aim").addComponent<Aiming>();
    a.zoomin = zoomin;
    a.zoomout = zoomout;
    return a;
  }
  platform::ShooterManager& robot(bool active = true) {
    auto& o = rt.createObject("Robot");
    o.setActive(active);
    o.addComponent<platform::ShooterController>();
    return o.addComponent<platform::ShooterManager>();
  }

  engine::GameObject* zoomin;
  engine::GameObject* zoomout;
};

TEST_F(AimingTest, AimAndNotAimReachTheShooterAtAnyTime) {
  struct Case {
    const char* what;
    float after;
    bool robotActive;
  };
  // 0.6 seconds is past the half-second look-up, while 0 calls `Aim` ahead of it; the last case
  // also needs an inactive robot to be found.
  const Case cases[] = {
      {"after the look-up", 0.6f, true},
      {"in the first half second", 0, true},
      {"the robot hidden (helicopter attack)", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ShooterManager& manager = robot(c.robotActive);
    Aiming& aim = toggle();
    run(c.after);
    aim.Aim();
    EXPECT_TRUE(manager.alwaysAim);
    EXPECT_TRUE(manager.isAiming());
    EXPECT_FALSE(zoomin->activeSelf());
    EXPECT_TRUE(zoomout->activeSelf());
    aim.NotAim();
    EXPECT_FALSE(manager.alwaysAim);
    EXPECT_TRUE(zoomin->activeSelf());
    EXPECT_FALSE(zoomout->activeSelf());
    // All cases share one runtime, so a robot left over could be found by the next toggle. The
    // frame afterwards lets the removal finish.
    for (engine::GameObject* o : {&manager.gameObject(), &aim.gameObject(), zoomin, zoomout})
      rt.destroy(o);
    rt.runFrame(kFrame);
  }
}

TEST_F(AimingTest, WithoutAShooterNothingChanges) {
  Aiming& aim = toggle();
  run(0.6f);
  aim.Aim();
  aim.Aim();
  EXPECT_TRUE(zoomin->activeSelf()) << "the buttons stay as they are";
  EXPECT_FALSE(zoomout->activeSelf());
  // `Aim` was called twice, yet the message must be logged only once.
  EXPECT_EQ(engine::Log::get().count("aiming is unchanged"), 1u);
}

}  // namespace
}  // namespace game
