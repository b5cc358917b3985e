#pragma once
// The helicopter's follow camera: each physics tick it moves toward `Target`'s position by
// `PositionFolowForce` x step of the way and turns toward looking along the target's forward axis
// by `RotationFolowForce` x step. Content puts it on the helicopter camera and offsets the camera
// itself (a child object) from the followed point.

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Smooth follow camera.
class FollowTargetCamera : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<FollowTargetCamera>& t);
  FollowTargetCamera() = default;
  /// Copies the target and the tuning.
  FollowTargetCamera(const FollowTargetCamera& other) = default;

  /// The followed object; unset: the camera stays (logged once).
  engine::Handle<engine::GameObject> Target;
  /// Share of the way to the target covered per second.
  float PositionFolowForce = 0;
  /// Share of the turn toward the target's heading covered per second.
  float RotationFolowForce = 0;

 protected:
  void onPhysicsTick() override;

 private:
  SceneSteps steps_{"FollowTargetCamera"};
};

}  // namespace game
