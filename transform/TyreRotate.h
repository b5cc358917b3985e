#pragma once
// The tyre spinner of a car: every frame it runs the wheel spinners at `value` x 80 (front) and
// `value` x 40 (rear) degrees per second; the spinners clamp to 3000.

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "transform/HeliRotorController.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Tyre spinner.
class TyreRotate : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<TyreRotate>& t);
  TyreRotate() = default;
  /// Copies the references and the factor.
  TyreRotate(const TyreRotate& other) = default;

  /// Spinner run at `value` x 80.
  engine::Handle<HeliRotorController> MainRotorController;
  /// Spinner run at `value` x 40.
  engine::Handle<HeliRotorController> SubRotorController;
  /// Speed factor.
  int value = 100;

 protected:
  void onFrame() override;

 private:
  SceneSteps steps_{"TyreRotate"};
};

}  // namespace game
