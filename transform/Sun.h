#pragma once
// The sun: every physics tick it circles the world origin about the world X axis at 10 degrees
// per second of game time (a full day in 36 s) and faces the origin. `NightSky` is the night-sky
// material the scene pairs with it; no code reads it.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Orbiting sun.
class Sun : public engine::Behaviour {
 public:
  /// Degrees per second of the orbit.
  static constexpr float kDegreesPerSecond = 10;
  /// Registers `NightSky`.
  static void registerType(engine::TypeBuilder<Sun>& t);
  Sun() = default;
  /// Copies the material reference.
  Sun(const Sun& other) = default;

  /// Night-sky material.
  engine::Handle<engine::Material> NightSky;

 protected:
  void onPhysicsTick() override;
};

}  // namespace game
