#pragma once
// The rotor spinner shared by helicopters, drones and wheels: turns its object about one local
// axis at `RotarSpeed` degrees per second of game time, keeping the other two of the Euler angles
// it had when it started. The flight controller, the chasing drone and the tyre spinner set the
// speed; content picks the axis.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "transform/Axis.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Rotor spinner.
class HeliRotorController : public engine::Behaviour {
 public:
  /// Highest rotor speed, degrees per second.
  static constexpr float kMaxSpeed = 3000;
  /// Registers the fields and the `RotarSpeed` property.
  static void registerType(engine::TypeBuilder<HeliRotorController>& t);
  HeliRotorController() = default;
  /// Copies the axis, speed and angles.
  HeliRotorController(const HeliRotorController& other) = default;

  /// Local axis the rotor turns about.
  Axis RotateAxis = Axis::Y;
  /// Current rotor angle, degrees in [0, 360).
  float rotateDegree = 0;
  /// Local Euler angles of the object when it started, degrees.
  engine::Vec3 OriginalRotate;

  /// Rotor speed, degrees per second.
  float RotarSpeed() const { return _rotarSpeed; }
  /// Sets the speed, clamped to 0..3000 (NaN counts as 0).
  void setRotarSpeed(float speed);

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  float _rotarSpeed = 0;
};

}  // namespace game
