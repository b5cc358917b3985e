/*
 * Routes the fire inputs to the weapon launchers and keeps a static handle to the form published
 * last. Fire() polls the inputs and launches through FireButton(); inPlay() filters the handle for
 * outside callers.
 */
#include "combat/WeaponControll.h"

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "platform/camera/ThirdPersonCamera.h"

namespace game {

void WeaponControll::FireButton() {
  if (platform::WeaponLauncher* w = weapon.get()) w->Launch();
  if (platform::WeaponLauncher* w = weapon1.get()) w->Launch();
}

void WeaponControll::Fire() {
  if (!attached()) return;
  const engine::Input& in = runtime().input();
  if (in.touchHeld("Fire1")) FireButton();
  if (in.touchHeld("Fire2"))
    if (platform::WeaponLauncher* w = weapon.get()) w->Switch();
  // Tested after the switch, so an "N" launch in the same frame as "Fire2" follows it.
  if (in.getButtonDown("N")) FireButton();
}

WeaponControll* WeaponControll::inPlay() {
  // Disabling leaves the handle set, so the state is checked at each call.
  WeaponControll* c = instance.get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

void WeaponControll::onEnable() {
  // A form enabled under an inactive parent must not take the camera, the minimap or instance.
  if (!gameObject().activeInHierarchy()) return;
  instance = this;
  if (auto* camera = runtime().findObjectOfType<platform::ThirdPersonCamera>(true))
    camera->target = &gameObject();
  else
    steps_.logOnce("camera", "no third-person camera in the scene; the camera is not retargeted");
  steps_.followOnMinimap(runtime(), &gameObject());
}

void WeaponControll::onFirstFrame() {
  instance = this;
}

void WeaponControll::onFrame() {
  Fire();
}

void WeaponControll::registerType(engine::TypeBuilder<WeaponControll>& t) {
  t.staticField("instance", &WeaponControll::instance);
  t.published(&WeaponControll::instance);
  t.field("weapon", &WeaponControll::weapon);
  t.field("weapon1", &WeaponControll::weapon1);
  t.operation("FireButton", &WeaponControll::FireButton);
  t.operation("Fire", &WeaponControll::Fire);
}

}  // namespace game
