/*
 * Builds, sorts and evaluates keyed float curves. `setKeys` and `addKey` both keep `keys_` in time
 * order, which the binary search in `evaluate` relies on.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Keyframe::registerType(TypeBuilder<Keyframe>& t) {
  t.field("time", &Keyframe::time);
  t.field("value", &Keyframe::value);
  t.field("inTangent", &Keyframe::inTangent);
  t.field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::registerType(TypeBuilder<AnimationCurve>& t) {
  t.property("keys", &AnimationCurve::keyList, &AnimationCurve::setKeys);
}

AnimationCurve AnimationCurve::constant(float value) {
  return AnimationCurve({Keyframe{0, value, 0, 0}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // Equal times are not swapped, so the key with `v1` stays last and wins at that time.
  if (t1 < t0) {
    std::swap(t0, t1);
    std::swap(v0, v1);
  }
  const float span = t1 - t0;
  const float slope = span > 0 ? (v1 - v0) / span : 0;
  return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

void AnimationCurve::addKey(Keyframe key) {
  // The upper bound lies behind keys of equal time, so a newly added key comes after them, as in
  // the stable sort.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
  if (keys_.empty() || std::isnan(time)) return 0;
  if (time < keys_.front().time) return keys_.front().value;
  // With this check and the one above, `next` is neither the first key nor the end, and `span` is
  // greater than 0.
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key later than `time`; the segment runs from the key before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per second, so `span` scales them to the segment. For `linear(0, 0, 2, 4)` at
  // time 1, s is 0.5 and the sum is 0 + 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
