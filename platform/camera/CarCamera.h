#pragma once
// The chase camera of the car: sits behind and above its `target` car, facing the way the car
// faces (its heading on the ground plane), and eases toward that spot each late frame so bumps
// and turns do not jerk the view. The game points `target` at the car the player drives; with no
// target it stays where it is. A vehicle carrying a `ChaseView` is framed by that instead of the
// camera's own distances. Put it on the object that carries the `engine::Camera`.

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/camera/ChaseView.h"

namespace platform {

/// Follows a car from behind.
class CarCamera : public engine::Behaviour {
 public:
  /// Registers `target` and the follow settings.
  static void registerType(engine::TypeBuilder<CarCamera>& t);
  /// No target, default settings.
  CarCamera() = default;
  /// Copies the target and settings.
  CarCamera(const CarCamera& other) = default;
  /// The car followed (may be empty).
  engine::Handle<engine::GameObject> target;
  /// Followed instead while `target` is inactive in the hierarchy: the first active one (a
  /// vehicle form that takes the place of the hidden target).
  std::vector<engine::Handle<engine::GameObject>> fallbackTargets;
  /// Distance behind the car, metres.
  float distance = 6;
  /// Height above the car's origin, metres.
  float height = 2.5f;
  /// Height above the car's origin that the camera looks at, metres.
  float lookHeight = 1;
  /// How fast the camera closes on its spot, per second (higher is stiffer; 0 snaps).
  float followRate = 5;

  /// Where the camera wants to be for the target's current placement.
  engine::Vec3 desiredPosition() const;
  /// The object followed now: `target` while it is active in the hierarchy, else the first
  /// active `fallbackTargets` entry, else `target` (null when unset).
  engine::GameObject* followedTarget() const;
  /// Jumps to the desired spot at once (after a respawn or a change of car).
  void snap();

 protected:
  void onLateFrame() override;

 private:
  void aim();
  /// Distance, height and look height of the chase view.
  struct Framing {
    float distance, height, lookHeight;
  };
  /// The followed vehicle's own `ChaseView`, else this camera's settings (no allocation: it
  /// runs every late frame).
  Framing framing() const;

  engine::Vec3 heading_{0, 0, 1};
  const engine::GameObject* followed_ = nullptr;
};

}  // namespace platform
