#pragma once
// The shooting component of the third-person shooter, on the character's object beside its
// `ShooterController`. It holds the aiming mode: the character aims while the aim input
// (`aimInput`, a virtual button or touch-controls button) is held, and stays in aiming mode without
// it while `alwaysAim` is set (the game's aim toggle).

#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// The shooter character's aiming mode.
class ShooterManager : public engine::Behaviour {
 public:
  /// Registers `alwaysAim`, `aimInput` and the read-only `isAiming`.
  static void registerType(engine::TypeBuilder<ShooterManager>& t);

  ShooterManager() = default;
  /// Copies the settings.
  ShooterManager(const ShooterManager& other) = default;

  /// While set, the character stays in aiming mode without an aim input.
  bool alwaysAim = false;
  /// Virtual button or touch-controls button held to aim; empty: only `alwaysAim` aims.
  std::string aimInput = "Aim";

  /// True while the character is in aiming mode (`alwaysAim`, or the aim input held).
  bool isAiming() const;
};

}  // namespace platform
