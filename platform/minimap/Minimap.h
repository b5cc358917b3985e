#pragma once
// The minimap: a top-down camera over the player and a marker that shows where the player is
// and which way it faces. Put it on the minimap camera's object; each late frame the camera
// moves above `target` (looking straight down, turned with the target's heading when
// `rotateWithTarget`) and the optional `marker` object sits over the target with its heading.
// The game points `target` at whatever the player controls (robot, car, helicopter).

#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Keeps the minimap camera and marker over the player.
class Minimap : public engine::Behaviour {
 public:
  /// Registers `target`, `marker` and the settings.
  static void registerType(engine::TypeBuilder<Minimap>& t);
  /// No target, default settings.
  Minimap() = default;
  /// Copies the references and settings.
  Minimap(const Minimap& other) = default;
  /// What the map follows (may be empty: the map stays).
  engine::Handle<engine::GameObject> target;
  /// The player marker shown on the map (may be empty).
  engine::Handle<engine::GameObject> marker;
  /// Height of the camera above the target, metres.
  float height = 60;
  /// Height of the marker above the target, metres (below the camera so it is seen).
  float markerHeight = 20;
  /// Whether the map turns so that the target's heading points up.
  bool rotateWithTarget = true;

  /// The target's heading on the ground plane, degrees (0 along +Z, 90 along +X).
  float heading() const;
  /// Moves the camera and the marker to the target now.
  void follow();

 protected:
  void onLateFrame() override { follow(); }
};

}  // namespace platform
