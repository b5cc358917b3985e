#pragma once
// A fingerprint of the game's state after a frame: every object of the loaded scenes in
// hierarchy order (name, active flag, local position, rotation and scale), the data fields of
// their registered components (numbers, texts, vectors, and the names of the objects they refer
// to; not computed properties), the stored settings (sorted by key) and the clocks. Two runs of
// the same inputs from the same start give the same digest, bit for bit; the parts say where a
// difference lies, down to the top-level object it is under.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

/// The state of one frame, hashed.
struct StateDigest {
  /// The frame the digest was taken after.
  std::uint64_t frame = 0;
  /// Objects counted.
  std::uint32_t objects = 0;
  /// Object names, active flags and transforms.
  std::uint64_t transforms = 0;
  /// Component data fields.
  std::uint64_t fields = 0;
  /// Stored settings.
  std::uint64_t settings = 0;
  /// Game time, time scale, frame count and the active scene's name.
  std::uint64_t clocks = 0;
  /// One hash per top-level object (transforms and fields of its hierarchy), in order.
  std::vector<std::uint32_t> roots;

  bool operator==(const StateDigest&) const = default;

  /// The digest of `runtime` now, taken after frame `frame`.
  static StateDigest take(engine::Runtime& runtime, std::uint64_t frame);
  /// What differs between `expected` and `actual` in words ("" when nothing does), naming the
  /// first differing top-level object of `runtime` (the state `actual` was taken from).
  static std::string describeDifference(const StateDigest& expected, const StateDigest& actual,
                                        engine::Runtime& runtime);
};

}  // namespace app
