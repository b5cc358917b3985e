/*
 * Works out the aiming mode on each query from the toggle and the live input, storing no state of
 * its own.
 */
#include "platform/shooter/ShooterManager.h"

#include "engine/Input.h"
#include "engine/Runtime.h"

namespace platform {

bool ShooterManager::isAiming() const {
  if (alwaysAim) return true;
  // Checked before `runtime()` is used; a detached component can still aim through `alwaysAim`.
  if (aimInput.empty() || !attached()) return false;
  const engine::Input& in = runtime().input();
  return in.getButton(aimInput) || in.touchHeld(aimInput);
}

void ShooterManager::registerType(engine::TypeBuilder<ShooterManager>& t) {
  t.field("alwaysAim", &ShooterManager::alwaysAim);
  t.field("aimInput", &ShooterManager::aimInput);
  t.readOnly("isAiming", &ShooterManager::isAiming);
}

}  // namespace platform
