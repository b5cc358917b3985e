#pragma once
// Minimap follower carried by vehicle objects: when it is enabled on an object that is active in
// the hierarchy, the scene's minimap starts following that object. Activating a vehicle that
// carries one therefore moves the map onto it; the last one enabled holds the map.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Points the minimap at its own object when enabled.
class Map : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields).
  static void registerType(engine::TypeBuilder<Map>& t);
  /// A follower.
  Map() = default;
  /// A follower for a clone.
  Map(const Map& other) = default;

 protected:
  /// Sets the minimap's target to this object.
  void onEnable() override;

 private:
  SceneSteps steps_{"Map"};
};

}  // namespace game
