#include "platform/shooter/ShooterController.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace platform {

void ShooterController::die() {
  if (dead) return;
  dead = true;
  ShooterHud* display = hud.get();
  if (!display && attached()) display = runtime().findObjectOfType<ShooterHud>();
  if (!display) {
    engine::log("ShooterController: died with no ShooterHud to report to");
    return;
  }
  display->reportDead();
}

void ShooterController::registerType(engine::TypeBuilder<ShooterController>& t) {
  t.field("health", &ShooterController::health);
  t.field("dead", &ShooterController::dead);
  t.field("hud", &ShooterController::hud);
  t.operation("die", &ShooterController::die);
}

}  // namespace platform
