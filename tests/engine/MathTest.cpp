// Rotation conventions of engine/Math.h: Euler angles, their round trip through quaternions, and
// lookRotation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Math.h"
#include "tests/engine/MathExpect.h"

namespace engine {
namespace {

using test::expectNear;
using test::kTol;

#define EXPECT_ROT_NEAR(actual, expected) \
  do {                                    \
    SCOPED_TRACE(#actual);                \
    expectNear(actual, expected);         \
  } while (0)

// Difference of two angles in degrees, folded into [-180, 180].
float angleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

std::string str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

TEST(MathConventions, EulerAxesTurnTheBasisTheGameExpects) {
  struct Case {
    Vec3 euler;
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // positive yaw turns +Z toward +X
      {{0, 90, 0}, Vec3::right(), -Vec3::forward()},
      {{90, 0, 0}, Vec3::forward(), -Vec3::up()},  // positive pitch looks down
      {{90, 0, 0}, Vec3::up(), Vec3::forward()},
      {{0, 0, 90}, Vec3::right(), Vec3::up()},
      {{0, 0, 90}, Vec3::up(), -Vec3::right()},
      {{0, -90, 0}, Vec3::forward(), -Vec3::right()},
      // Order Z, then X, then Y: each pair tells the order of two axes apart.
      {{90, 90, 0}, Vec3::forward(), -Vec3::up()},    // X before Y
      {{0, 90, 90}, Vec3::right(), Vec3::up()},       // Z before Y
      {{90, 0, 90}, Vec3::right(), Vec3::forward()},  // Z before X
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("euler " + str(c.euler) + " applied to " + str(c.in));
    expectNear(Quat::euler(c.euler) * c.in, c.out);
  }
  EXPECT_ROT_NEAR(Quat::euler(30, 45, 60), Quat::angleAxis(45, Vec3::up()) *
                                               Quat::angleAxis(30, Vec3::right()) *
                                               Quat::angleAxis(60, Vec3::forward()));
  EXPECT_ROT_NEAR(Quat::angleAxis(90, {0, 5, 0}), Quat::euler(0, 90, 0));
  EXPECT_ROT_NEAR(Quat::angleAxis(90, Vec3::zero()), Quat::identity());
}

TEST(MathEuler, RoundTripGivesCanonicalAnglesOfTheSameRotation) {
  struct Case {
    Vec3 in;
    Vec3 canonical;  // what eulerAngles() reports, each in [0, 360)
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{0, 400, -370}, {0, 40, 350}},
      {{45, 180, 90}, {45, 180, 90}},
      {{-0.0001f, 0, 0}, {359.9999f, 0, 0}},
      // Past straight up or down: pitch folds back, yaw and roll turn half way round.
      {{120, 0, 0}, {60, 180, 180}},
      {{100, 30, 20}, {80, 210, 200}},
      {{-135, 10, 0}, {315, 190, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      // Straight up or down: only yaw - roll (up) or yaw + roll (down) is defined; it goes in yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("euler " + str(c.in));
    const Quat q = Quat::euler(c.in);
    const Vec3 out = q.eulerAngles();
    for (float a : {out.x, out.y, out.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    EXPECT_NEAR(angleDiff(out.x, c.canonical.x), 0, 2e-3f) << "pitch " << out.x;
    EXPECT_NEAR(angleDiff(out.y, c.canonical.y), 0, 2e-3f) << "yaw " << out.y;
    EXPECT_NEAR(angleDiff(out.z, c.canonical.z), 0, 2e-3f) << "roll " << out.z;
    expectNear(Quat::euler(out), q);
  }
}

TEST(MathEuler, NearStraightUpOrDownKeepsTheRotation) {
  for (float pitch : {89.8f, 89.9f, 89.99f, 90.1f, -89.8f, -89.95f}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    const Quat q = Quat::euler(pitch, 30, 20);
    const Vec3 out = q.eulerAngles();
    expectNear(Quat::euler(out), q, 1e-5f);
    const float expectedPitch = pitch > 90 ? 180 - pitch : pitch;
    EXPECT_NEAR(angleDiff(out.x, expectedPitch), 0, 2e-3f);
  }
}

TEST(MathLookRotation, ForwardPointsAlongTheDirectionAndUpStaysClose) {
  struct Case {
    Vec3 forward;
    Vec3 up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},      {{0, 0, -1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},      {{-1, 0.5f, -2}, {0, 1, 0}},
      {{0, -3, 5}, {0, 1, 0}}, {{0, 0, 5}, {1, 0, 0}},      {{0, 0, 1}, {0, -1, 0}},
      {{0, -1, 0}, {0, 0, 1}}, {{2, -1, 0.1f}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("forward " + str(c.forward) + " up " + str(c.up));
    const Vec3 f = c.forward.normalized();
    const Quat q = Quat::lookRotation(c.forward, c.up);
    EXPECT_NEAR(std::sqrt(dot(q, q)), 1, kTol);
    expectNear(q * Vec3::forward(), f);
    expectNear(q * Vec3::up(), (c.up - f * dot(c.up, f)).normalized());
  }
  EXPECT_ROT_NEAR(Quat::lookRotation({1, 0, 0}), Quat::euler(0, 90, 0));
  EXPECT_ROT_NEAR(Quat::lookRotation({0, 0, -1}), Quat::euler(0, 180, 0));
  EXPECT_ROT_NEAR(Quat::lookRotation({0, -1, 0}, {0, 0, 1}), Quat::euler(90, 0, 0));
  EXPECT_ROT_NEAR(Quat::lookRotation(Vec3::zero()), Quat::identity());
}

TEST(MathLookRotation, ForwardAlongUpStillGivesAProperRotation) {
  for (Vec3 forward : {Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
    SCOPED_TRACE("forward " + str(forward));
    const Quat q = Quat::lookRotation(forward, Vec3::up());
    const Vec3 f = q * Vec3::forward(), u = q * Vec3::up(), r = q * Vec3::right();
    expectNear(f, forward.normalized());
    EXPECT_NEAR(u.length(), 1, kTol);
    EXPECT_NEAR(dot(u, f), 0, kTol);
    expectNear(cross(u, f), r);  // still a rotation, not a mirror
  }
}

}  // namespace
}  // namespace engine
