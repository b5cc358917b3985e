#pragma once
// Near-comparisons of vectors and rotations for the math and transform tests.
#include <gtest/gtest.h>

#include "engine/Math.h"

namespace engine::test {

inline constexpr float kTol = 1e-4f;

inline void expectNear(Vec3 actual, Vec3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

/// q and -q are the same rotation.
inline void expectNear(Quat actual, Quat expected, float tol = kTol) {
  if (dot(actual, expected) < 0) expected = {-expected.x, -expected.y, -expected.z, -expected.w};
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
  EXPECT_NEAR(actual.w, expected.w, tol);
}

}  // namespace engine::test
