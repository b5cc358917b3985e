#pragma once
// A curve-driven turner: every frame it advances `time` by the frame's game time and turns its
// object about the world up axis by `curve`(time) x `speed` degrees, leaving it level (pitch and
// roll become 0). The turn is per frame; a frame in which no game time passes (the game paused)
// turns nothing.

#include "engine/Behaviour.h"
#include "engine/animation/AnimationCurve.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Turner driven by an animation curve.
class Rotator : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<Rotator>& t);
  Rotator() = default;
  /// Copies the curve, speed and time.
  Rotator(const Rotator& other) = default;

  /// Turn per frame, in units of `speed`, by time.
  engine::AnimationCurve curve;
  /// Degrees per unit of the curve.
  float speed = 0;
  /// Seconds of game time since it started.
  float time = 0;

 protected:
  void onFrame() override;
};

}  // namespace game
