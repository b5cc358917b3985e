#pragma once
// A fan: every frame it turns its object by `speed` degrees about each of its local axes that is
// switched on, X then Y then Z. The turn is per frame, not per second, so it keeps turning while
// the game is paused.

#include "engine/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Fan turning a fixed angle per frame.
class FanRotatoe : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<FanRotatoe>& t);
  FanRotatoe() = default;
  /// Copies the axes and the speed.
  FanRotatoe(const FanRotatoe& other) = default;

  /// Turn about the local X axis.
  bool x = false;
  /// Turn about the local Y axis.
  bool y = false;
  /// Turn about the local Z axis.
  bool z = false;
  /// Degrees per frame.
  float speed = 5;

 protected:
  void onFrame() override;
};

}  // namespace game
