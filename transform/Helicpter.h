#pragma once
// The helicopter boarding trigger. A "Player"-tagged collider entering it brings up the touch
// flight controls, hides the robot (the transformation controller's `characters`), its camera
// and its on-foot canvases, and points the minimap at the helicopter. There is no way back out
// through this trigger. The physics step calls the hook; content sets the references.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Helicopter boarding trigger.
class Helicpter : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<Helicpter>& t);
  /// A trigger whose references content sets.
  Helicpter() = default;
  /// Copies the references, not the record of logged problems.
  Helicpter(const Helicpter& other) = default;
  /// The robot's aiming canvas.
  engine::Handle<engine::GameObject> AimCanvas;
  /// Touch flight controls.
  engine::Handle<engine::GameObject> tpad2;
  /// On-foot controls canvas.
  engine::Handle<engine::GameObject> walkcanvas;
  /// The helicopter the minimap follows after boarding.
  engine::Handle<engine::GameObject> Helicop;

 protected:
  /// A "Player" collider boards the helicopter; other tags are ignored.
  void onTriggerEnter(engine::Collider& other) override;

 private:
  SceneSteps steps_{"Helicpter"};
};

}  // namespace game
