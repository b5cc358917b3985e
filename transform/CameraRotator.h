#pragma once
// A turning camera (a menu or showcase view): every frame it turns its object about its local up
// axis by `speed` degrees per second of game time.

#include "engine/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Camera turning about its own up axis.
class CameraRotator : public engine::Behaviour {
 public:
  /// Registers `speed`.
  static void registerType(engine::TypeBuilder<CameraRotator>& t);
  CameraRotator() = default;
  /// Copies the speed.
  CameraRotator(const CameraRotator& other) = default;

  /// Degrees per second.
  float speed = 0;

 protected:
  void onFrame() override;
};

}  // namespace game
