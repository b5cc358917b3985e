#pragma once
// The on-foot camera of the robot: keeps a point behind and above its `target` (the robot's
// transform), turned with the target's heading plus an orbit angle the player can add
// (`yawOffset`, `pitch`), eased each late frame. With `avoidObstacles` it moves in front of
// walls between the target and itself (a ray cast on `obstacleLayers`). With no target it stays.

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Follows a character from behind.
class ThirdPersonCamera : public engine::Behaviour {
 public:
  /// Registers `target` and the follow settings.
  static void registerType(engine::TypeBuilder<ThirdPersonCamera>& t);
  /// No target, default settings.
  ThirdPersonCamera() = default;
  /// Copies the target and settings.
  ThirdPersonCamera(const ThirdPersonCamera& other) = default;
  /// The object followed (its transform; may be empty).
  engine::Handle<engine::GameObject> target;
  /// Followed instead while `target` is inactive in the hierarchy: the first active one (a
  /// vehicle form that takes the place of the hidden target).
  std::vector<engine::Handle<engine::GameObject>> fallbackTargets;
  /// Distance from the pivot, metres.
  float distance = 4;
  /// Height of the pivot above the target's origin, metres.
  float pivotHeight = 1.6f;
  /// Degrees added to the target's heading (orbiting the camera around it).
  float yawOffset = 0;
  /// Degrees the camera looks down at the pivot from above (negative: from below).
  float pitch = 15;
  /// How fast the camera closes on its spot, per second (0 snaps).
  float followRate = 10;
  /// Whether the camera comes forward in front of obstacles.
  bool avoidObstacles = true;
  /// Layers that count as obstacles.
  int obstacleLayers = engine::Physics::kDefaultRaycastLayers;

  /// The point the camera looks at.
  engine::Vec3 pivot() const;
  /// Where the camera wants to be (before obstacles) for the target's current placement.
  engine::Vec3 desiredPosition() const;
  /// The object followed now: `target` while it is active in the hierarchy, else the first
  /// active `fallbackTargets` entry, else `target` (null when unset).
  engine::GameObject* followedTarget() const;
  /// Jumps to its spot at once.
  void snap();

 protected:
  void onLateFrame() override;

 private:
  engine::Vec3 unobstructed(engine::Vec3 wanted) const;

  const engine::GameObject* followed_ = nullptr;
};

}  // namespace platform
