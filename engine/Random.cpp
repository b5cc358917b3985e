/*
 * Draws integers and floats from one shared Mersenne Twister.
 */
#include "engine/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& generator() {
  // Built on first use, also when that use is seed().
  static std::mt19937 g{std::random_device{}()};
  return g;
}
}  // namespace

void Random::seed(std::uint32_t value) {
  generator().seed(value);
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes both ends: range(0, 3) draws 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  return d(generator());
}

}  // namespace engine
