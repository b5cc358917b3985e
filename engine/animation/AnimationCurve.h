#pragma once
// A curve of one float over time, as props and force tunings read it: keys with a time, a value
// and in / out tangents (slope per second), evaluated by cubic Hermite interpolation between the
// two keys around the time. Content files and scenario scripts write it as a record,
// `{keys: [{time: 0, value: 0, inTangent: 1, outTangent: 1}, ...]}`; keys left out of an entry
// read as 0.
//
// Chosen semantics: keys are kept sorted by time (writing them sorts them; of keys with the same
// time the later one written wins from that time on). Before the first key the curve holds the
// first value, after the last key the last value (clamped, no extrapolation). A curve without
// keys is 0 everywhere. A non-finite time gives the nearer end's value at +/-infinity and 0 for
// NaN.

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

/// One key of an `AnimationCurve`.
struct Keyframe {
  /// Time of the key, seconds.
  float time = 0;
  /// Value at the key.
  float value = 0;
  /// Slope arriving at the key (value per second).
  float inTangent = 0;
  /// Slope leaving the key (value per second).
  float outTangent = 0;
  /// Registers the record's fields.
  static void registerType(TypeBuilder<Keyframe>& t);
  bool operator==(const Keyframe&) const = default;
};

/// A float curve over time made of Hermite segments between keys.
class AnimationCurve {
 public:
  /// Registers the record's `keys`.
  static void registerType(TypeBuilder<AnimationCurve>& t);
  /// A curve without keys (0 everywhere).
  AnimationCurve() = default;
  /// A curve through `keys` (sorted by time here).
  explicit AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

  /// `value` at every time.
  static AnimationCurve constant(float value);
  /// A straight line from (`t0`, `v0`) to (`t1`, `v1`), held at the ends beyond them. `t0` ==
  /// `t1` gives a step to `v1` at that time.
  static AnimationCurve linear(float t0, float v0, float t1, float v1);

  /// The keys, sorted by time.
  const std::vector<Keyframe>& keys() const { return keys_; }
  /// The keys by value (for the type registry).
  std::vector<Keyframe> keyList() const { return keys_; }
  /// Replaces the keys, sorting them by time (stable: equal times keep their order).
  void setKeys(std::vector<Keyframe> keys);
  /// Adds one key in time order.
  void addKey(Keyframe key);

  /// The curve's value at `time`.
  float evaluate(float time) const;

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
