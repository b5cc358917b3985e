#pragma once
// The aim toggle of the on-foot robot: `Aim` sets the shooter's always-aim mode and swaps the
// zoom-in button for the zoom-out button, `NotAim` undoes both. The shooting component
// (`platform::ShooterManager` on the object of the scene's third-person controller) is looked up
// half a second after creation (`Check`) and again whenever a toggle finds none, so a toggle in
// the first half second, or while the robot is hidden, still reaches it when there is one. With
// none in the scene the toggle logs one line and changes nothing, buttons included.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/shooter/ShooterManager.h"

namespace game {

/// Switches the shooter's always-aim mode and the zoom buttons.
class Aiming : public engine::Behaviour {
 public:
  /// Registers the fields and `Check`, `Aim`, `NotAim`.
  static void registerType(engine::TypeBuilder<Aiming>& t);

  Aiming() = default;
  /// Copies the buttons and the shooting component found.
  Aiming(const Aiming& other) = default;

  /// The shooting component of the scene's third-person controller; found at run time.
  engine::Handle<platform::ShooterManager> shooterManager;
  /// The zoom-in (start aiming) button; set in the scene.
  engine::Handle<engine::GameObject> zoomin;
  /// The zoom-out (stop aiming) button; set in the scene.
  engine::Handle<engine::GameObject> zoomout;

  /// Finds the third-person controller and takes its object's shooting component.
  void Check();
  /// Starts aiming: always-aim on, zoom-in hidden, zoom-out shown.
  void Aim();
  /// Stops aiming: always-aim off, zoom-in shown, zoom-out hidden.
  void NotAim();

 protected:
  /// Schedules `Check` half a second later.
  void onCreate() override;

 private:
  void toggle(bool aim);
  SceneSteps steps_{"Aiming"};
};

}  // namespace game
