#pragma once
// The destination of a car-delivery drive: when the player enters its trigger volume the
// delivered car stops (its rigid body turns kinematic), the robot gets out of the car through the
// transformation controller's `CarOut`, and the arrival sequence covers the screen with
// `pnWait`'s image, clears it again and hands the car back to physics. It does not complete the
// level. Content sets the references; unset ones are logged and skipped.
//
// Arrival timeline: the image is opaque at once; 0.5 s (scaled) later it starts fading to clear
// over 2 s of unscaled time, and in that same step `drv` and `drvcam` are deactivated and the car
// turns non-kinematic (the fade runs on by itself).

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Takes the player out of the car at the destination, behind a fade.
class Destination : public engine::Behaviour {
 public:
  /// Registers `drvcam`, `drv`, `car` and `pnWait`.
  static void registerType(engine::TypeBuilder<Destination>& t);

  /// Seconds (scaled) between the contact and the start of the clearing fade.
  static constexpr float kClearDelay = 0.5f;
  /// Seconds (unscaled) of the clearing fade.
  static constexpr float kClearDuration = 2;

  /// A destination whose references content sets.
  Destination() = default;
  /// Copies the references.
  Destination(const Destination& other) = default;
  /// The car camera.
  engine::Handle<engine::GameObject> drvcam;
  /// The car rig used for the delivery drive.
  engine::Handle<engine::GameObject> drv;
  /// The delivered car; carries a rigid body.
  engine::Handle<engine::GameObject> car;
  /// Fade panel; carries an image.
  engine::Handle<engine::GameObject> pnWait;

 protected:
  /// A "Player" collider: log, car kinematic, arrival sequence, `CarOut`.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  engine::Sequence arrival();
  /// Sets the car's rigid body kinematic or not (a missing car or body is logged once).
  void setCarKinematic(bool kinematic);
  /// The image of `pnWait`, or null (logged once).
  engine::Image* fadeImage();

  SceneSteps steps_{"Destination"};
};

}  // namespace game
