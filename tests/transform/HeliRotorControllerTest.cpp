// The rotor spinner: speed bounds, turning about its axis on scaled time while keeping its other
// starting angles, and standing still at speed 0 or time scale 0.
#include "transform/HeliRotorController.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/MathExpect.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Puts a spinner on a new object with a chosen axis and starting angles, sets its speed in degrees
// per second, and steps the runtime. The results are read from the accumulated `rotateDegree` and
// from the object's local rotation.
class Rotor : public GameTest {
 protected:
  HeliRotorController* make(Axis axis, engine::Vec3 start) {
    engine::GameObject& o = rt.createObject("Rotor");
    // The starting angles go in before the component, so they are in place whenever it reads them.
    o.transform().setLocalEulerAngles(start);
    auto& r = o.addComponent<HeliRotorController>();
    r.RotateAxis = axis;
    return &r;
  }
};

TEST_F(Rotor, SpeedStaysWithinBounds) {
  HeliRotorController* r = make(Axis::Y, {});
  // Each pair is the speed written and the speed read back. NaN has its own pair because every
  // ordered comparison with it is false, so a limit made of comparisons can let it through.
  const float cases[][2] = {{-5, 0},      {0, 0},
                            {1200, 1200}, {3000, 3000},
                            {5000, 3000}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    r->setRotarSpeed(c[0]);
    EXPECT_EQ(r->RotarSpeed(), c[1]);
  }
}

TEST_F(Rotor, TurnsAboutItsAxisKeepingTheOtherAngles) {
  struct Case {
    Axis axis;
    engine::Vec3 expected;
  };
  const Case cases[] = {
      {Axis::X, {90, 20, 0}},
      {Axis::Y, {10, 90, 0}},
      {Axis::Z, {10, 20, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axis));
    HeliRotorController* r = make(c.axis, {10, 20, 0});
    r->setRotarSpeed(45);
    // 120 frames of 0.75 degrees make 90. That angle replaces the start angle on the turning axis:
    // the X case begins at 10 and ends at 90, not 100.
    run(2);
    ASSERT_NEAR(r->rotateDegree, 90, 1e-2f);
    engine::test::expectNear(r->gameObject().transform().localRotation(),
                             engine::Quat::euler(c.expected), 1e-3f);
    rt.destroy(&r->gameObject());
    rt.runFrame(kFrame);
  }
}

TEST_F(Rotor, StandsStillAtSpeedZeroAndWhilePaused) {
  HeliRotorController* r = make(Axis::Y, {});
  r->setRotarSpeed(360);
  run(0.25f);
  const float angle = r->rotateDegree;
  EXPECT_GT(angle, 0);
  rt.setTimeScale(0);
  run(0.5f);
  EXPECT_EQ(r->rotateDegree, angle);
  rt.setTimeScale(1);
  r->setRotarSpeed(0);
  run(0.5f);
  EXPECT_EQ(r->rotateDegree, angle);
}

}  // namespace
}  // namespace game
