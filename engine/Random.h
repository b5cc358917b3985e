#pragma once
// The game's random numbers: one generator for the whole process, seeded from the system at
// start-up. Scripts and tests reseed it (`seed`) so spawns and other draws repeat. Frame thread
// only, like everything else that plays.

#include <cstdint>

namespace engine {

/// Process-wide random numbers for game code.
class Random {
 public:
  /// Reseeds the generator; the same seed gives the same draws afterwards.
  static void seed(std::uint32_t value);
  /// A uniform integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  /// A uniform float in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive);
};

}  // namespace engine
