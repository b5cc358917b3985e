#pragma once
// The helicopter's engine readout. It registers itself as `runtime` when created; the flight
// controller writes the engine force into `EngineForceView` through it. `ShowInfoPanel` is for
// scene wiring (buttons): no code of the game calls it.

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Engine readout of the helicopter.
class UIGameController : public engine::Behaviour {
 public:
  /// Registers `EngineForceView`, the published `runtime` and `ShowInfoPanel`.
  static void registerType(engine::TypeBuilder<UIGameController>& t);
  UIGameController() = default;
  /// Copies the label reference.
  UIGameController(const UIGameController& other) = default;

  /// The readout registered last (empty once its object is gone).
  static inline engine::Handle<UIGameController> runtime;
  /// The label showing the engine force.
  engine::Handle<engine::Text> EngineForceView;

  /// Hides the readout when `isShow` is true, shows it when false.
  void ShowInfoPanel(bool isShow);
  /// Writes `text` to the readout; skipped (logged once) without a label.
  void show(const std::string& text);

 protected:
  void onCreate() override;

 private:
  SceneSteps steps_{"UIGameController"};
};

}  // namespace game
