#pragma once
// An invisible marker of the level content: on its first frame it switches off the renderer of
// its own object (if it has one), so content can see it while editing and players never do.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Hides its own renderer when it starts.
class Waypoint : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields).
  static void registerType(engine::TypeBuilder<Waypoint>& t);

  /// A marker with nothing to configure.
  Waypoint() = default;
  /// Copies the behaviour's enabled flag.
  Waypoint(const Waypoint& other) = default;

 protected:
  /// Disables the renderer on this object, if any.
  void onFirstFrame() override;
};

}  // namespace game
