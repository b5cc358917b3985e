#pragma once
// The car-delivery objective: the level starts in the car (on its first frame the robot on foot
// and its camera go, the player's car and the transformation controller's car camera come), and
// the level is complete when the player enters its trigger volume. Content sets the references;
// unset ones, and a missing controller, are logged and skipped.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Starts the level in the car; completes it when the player enters.
class CarDelievry : public engine::Behaviour {
 public:
  /// Registers `CharacterList`, `tpscam` and `drv`.
  static void registerType(engine::TypeBuilder<CarDelievry>& t);

  /// An objective whose references content sets.
  CarDelievry() = default;
  /// Copies the references.
  CarDelievry(const CarDelievry& other) = default;
  /// The player's character root (the robot on foot).
  engine::Handle<engine::GameObject> CharacterList;
  /// The on-foot camera.
  engine::Handle<engine::GameObject> tpscam;
  /// The player's car.
  engine::Handle<engine::GameObject> drv;

 protected:
  /// The level starts in the car.
  void onFirstFrame() override;
  /// A "Player" collider: level complete.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  SceneSteps steps_{"CarDelievry"};
};

}  // namespace game
