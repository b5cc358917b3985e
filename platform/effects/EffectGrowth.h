#pragma once
// The growth of a played effect's shape: each time its object becomes active it scales from
// `startScale` to `endScale` times the scale it had when first shown, linearly over `seconds` of
// scaled time, and then holds. A burst that swells, a ring that spreads over the ground.

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/NotCopied.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Scales its object up (or down) over a fixed time after each activation.
class EffectGrowth : public engine::Behaviour {
 public:
  /// Registers `startScale`, `endScale` and `seconds`.
  static void registerType(engine::TypeBuilder<EffectGrowth>& t);

  EffectGrowth() = default;
  /// Copies the tuning, not the growth in progress.
  EffectGrowth(const EffectGrowth& other) = default;

  /// Factor at activation.
  float startScale = 0.2f;
  /// Factor after `seconds`.
  float endScale = 1;
  /// Seconds of growth; 0 or less: `endScale` at once.
  float seconds = 0.5f;

 protected:
  /// Starts the growth again.
  void onEnable() override;
  /// Grows by the frame's game time.
  void onFrame() override;

 private:
  struct Growing {
    bool baseKnown = false;
    engine::Vec3 base{};
    float age = 0;
  };
  void apply();
  engine::NotCopied<Growing> grow_;
};

}  // namespace platform
