/*
 * Checks that a seed fixes the sequence of integer draws, and that a range includes its low end
 * but not its high end. Each test seeds the shared generator first, so neither depends on what ran
 * before it.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> draws(int n) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(engine::Random::range(0, 1000));
  return out;
}

TEST(RandomTest, TheSameSeedRepeatsTheDraws) {
  engine::Random::seed(7);
  const std::vector<int> first = draws(20);
  engine::Random::seed(7);
  EXPECT_EQ(draws(20), first);
  engine::Random::seed(8);
  EXPECT_NE(draws(20), first);
}

TEST(RandomTest, IntegerDrawsStayInTheHalfOpenRange) {
  engine::Random::seed(1);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 500; ++i) {
    const int v = engine::Random::range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    sawLow = sawLow || v == 2;
    sawHigh = sawHigh || v == 4;
  }
  // With 500 draws over just 2, 3 and 4, missing either end is practically impossible, and the
  // fixed seed makes the outcome repeatable.
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty or inverted range gives its lower end instead of failing.
  EXPECT_EQ(engine::Random::range(3, 3), 3);
  EXPECT_EQ(engine::Random::range(4, 1), 4);
  EXPECT_FLOAT_EQ(engine::Random::range(2.5f, 2.5f), 2.5f);
}

}  // namespace
