#pragma once
// Holder of the helicopter get-out control and of the scene's control groups. It publishes
// itself in `_instance` when its object is created; content sets the references and nothing in
// the game's code reads them.

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Holds the helicopter get-out control and the control groups.
class Controllers : public engine::Behaviour {
 public:
  /// Registers the fields and the published instance.
  static void registerType(engine::TypeBuilder<Controllers>& t);
  /// A holder whose references content sets.
  Controllers() = default;
  /// Copies the references.
  Controllers(const Controllers& other) = default;
  /// The holder created last; empty once its object is gone.
  static inline engine::Handle<Controllers> _instance;

  /// The helicopter get-out control.
  engine::Handle<engine::GameObject> HeliGetOut;
  /// The control groups.
  std::vector<engine::Handle<engine::GameObject>> Controlls;

 protected:
  /// Publishes this holder.
  void onCreate() override;
};

}  // namespace game
