/*
 * Both operations go through one routine that makes sure it has a shooter, sets its aiming flag
 * and then flips the two buttons as a pair. A failed lookup returns before either step, so flag
 * and buttons stay in agreement.
 */
#include "combat/Aiming.h"

#include "engine/Runtime.h"
#include "platform/shooter/ShooterController.h"

namespace game {

namespace {
constexpr float kCheckDelay = 0.5f;
}  // namespace

void Aiming::onCreate() {
  invoke([this] { Check(); }, kCheckDelay);
}

void Aiming::Check() {
  if (!attached()) return;
  auto* controller = runtime().findObjectOfType<platform::ShooterController>(true);
  // Finding no controller stores null, so running this again can also drop a shooter found
  // earlier.
  shooterManager =
      controller ? controller->gameObject().getComponent<platform::ShooterManager>() : nullptr;
}

void Aiming::toggle(bool aim) {
  if (!shooterManager) Check();
  platform::ShooterManager* manager = shooterManager.get();
  if (!manager) {
    steps_.logOnce("no shooter",
                   "no third-person controller with a ShooterManager in the scene; aiming is "
                   "unchanged");
    return;
  }
  manager->alwaysAim = aim;
  // The two flags are opposites: aim = true passes false for zoomin and true for zoomout.
  steps_.setActive(*this, &Aiming::zoomin, !aim);
  steps_.setActive(*this, &Aiming::zoomout, aim);
}

void Aiming::Aim() {
  toggle(true);
}

void Aiming::NotAim() {
  toggle(false);
}

void Aiming::registerType(engine::TypeBuilder<Aiming>& t) {
  t.field("shooterManager", &Aiming::shooterManager);
  t.field("zoomin", &Aiming::zoomin);
  t.field("zoomout", &Aiming::zoomout);
  t.operation("Check", &Aiming::Check);
  t.operation("Aim", &Aiming::Aim);
  t.operation("NotAim", &Aiming::NotAim);
}

}  // namespace game
