#pragma once
// Ends a played effect: 1.5 seconds (scaled) after its first frame, `Destroy` removes the object
// it sits on with everything under it, whatever it is doing. Effect templates carry it; the
// inactive template itself never runs.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Removes its object 1.5 s after its first frame.
class DestroyPar : public engine::Behaviour {
 public:
  /// Registers `Destroy`.
  static void registerType(engine::TypeBuilder<DestroyPar>& t);

  DestroyPar() = default;
  /// A fresh countdown for a clone.
  DestroyPar(const DestroyPar& other) = default;

  /// Seconds from the first frame to the removal.
  static constexpr float kLifetime = 1.5f;

  /// Removes this object (at the end of the frame).
  void Destroy();

 protected:
  /// Schedules `Destroy`.
  void onFirstFrame() override;
};

}  // namespace game
