// The animation curve: Hermite segments between keys, held values outside them, the constant and
// linear shapes, key order, and reading / writing it as a record the way content files do.
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesKeysSegmentsAndEnds) {
  // An ease-in-out from 0 to 10 over 2 s (flat tangents), then a straight rise to 20 at 4 s.
  const AnimationCurve curve({{0, 0, 0, 0}, {2, 10, 0, 5}, {4, 20, 5, 0}});
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float time;
    float expected;
  };
  const Case cases[] = {
      {-3, 0},          // before the first key: held
      {0, 0},           // on a key
      {0.5f, 1.5625f},  // flat-tangent Hermite: 10 * (3 s^2 - 2 s^3) at s = 0.25
      {1, 5},           // the middle of a symmetric ease
      {2, 10},          // on an inner key
      {3, 15},          // tangents matching the chord give a straight line
      {4, 20},          // the last key
      {9, 20},          // after the last key: held
      {inf, 20},       {-inf, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(curve.evaluate(c.time), c.expected, 1e-4f);
  }
  EXPECT_EQ(curve.evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(AnimationCurve, SimpleShapes) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
  };
  const Case cases[] = {
      {"empty", AnimationCurve(), 1, 0},
      {"constant before", AnimationCurve::constant(2.5f), -10, 2.5f},
      {"constant after", AnimationCurve::constant(2.5f), 10, 2.5f},
      {"linear start", AnimationCurve::linear(1, 0, 3, 4), 1, 0},
      {"linear quarter", AnimationCurve::linear(1, 0, 3, 4), 1.5f, 1},
      {"linear middle", AnimationCurve::linear(1, 0, 3, 4), 2, 2},
      {"linear held after", AnimationCurve::linear(1, 0, 3, 4), 5, 4},
      {"linear given backwards", AnimationCurve::linear(3, 4, 1, 0), 1.5f, 1},
      {"step before", AnimationCurve::linear(1, 0, 1, 4), 0.99f, 0},
      {"step at", AnimationCurve::linear(1, 0, 1, 4), 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-4f);
  }
}

TEST(AnimationCurve, KeysStaySortedByTime) {
  AnimationCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}});
  curve.addKey({1, 10, 0, 0});
  ASSERT_EQ(curve.keys().size(), 3u);
  EXPECT_EQ(curve.keys()[0].time, 0);
  EXPECT_EQ(curve.keys()[1].time, 1);
  EXPECT_EQ(curve.keys()[2].time, 2);
  EXPECT_NEAR(curve.evaluate(1), 10, 1e-5f);
}

TEST(AnimationCurve, ReadsAndWritesAsARecord) {
  registerEngineTypes();
  // Keys out of order, with entries left out (they read as 0), as a content file may write them.
  const Value written =
      Value::record({{"keys", Value::array({Value::record({{"time", 2}, {"value", 1.5f}}),
                                            Value::record({{"time", 0}, {"outTangent", 0.5f}})})}});
  AnimationCurve curve;
  Status s = Codec<AnimationCurve>::from(written, curve);
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(curve.keys().size(), 2u);
  EXPECT_EQ(curve.keys()[0], (Keyframe{0, 0, 0, 0.5f}));
  EXPECT_EQ(curve.keys()[1], (Keyframe{2, 1.5f, 0, 0}));

  AnimationCurve back;
  ASSERT_TRUE(Codec<AnimationCurve>::from(Codec<AnimationCurve>::to(curve), back).ok());
  EXPECT_EQ(back, curve);

  // A bad entry is refused and leaves the curve as it was.
  const Value bad = Value::record({{"keys", Value::array({Value::record({{"time", "soon"}})})}});
  EXPECT_FALSE(Codec<AnimationCurve>::from(bad, back).ok());
  EXPECT_EQ(back, curve);
}

}  // namespace
}  // namespace engine
