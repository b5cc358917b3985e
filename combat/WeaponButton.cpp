/*
 * Forwards both button edges to the guns currently in play through one shared helper, then logs
 * which edge it was.
 */
#include "combat/WeaponButton.h"

#include "combat/WeaponControll.h"
#include "engine/Log.h"

namespace game {

void WeaponButton::fire() {
  // Looked up on each call, so a change of form needs no rewiring.
  if (WeaponControll* guns = WeaponControll::inPlay())
    guns->Fire();
  else
    steps_.logOnce("no form", "no WeaponControll is in play; nothing fires");
}

void WeaponButton::FireButton() {
  fire();
  engine::log("down");
}

void WeaponButton::FireButtonUP() {
  fire();
  engine::log("up");
}

void WeaponButton::registerType(engine::TypeBuilder<WeaponButton>& t) {
  t.operation("FireButton", &WeaponButton::FireButton);
  t.operation("FireButtonUP", &WeaponButton::FireButtonUP);
}

}  // namespace game
