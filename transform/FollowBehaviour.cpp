/*
 * Runs a drone that idles until `onTriggerEnter` sets `isInRange`, after which `onFrame` pushes
 * the body, spins the rotors and fires. These parts are independent: without a `goTarget` the push
 * is skipped, but the rotors and the gun carry on.
 */
#include "transform/FollowBehaviour.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void FollowBehaviour::onCreate() {
  // A body set by content is kept. The lookup may find none, in which case `onFrame` logs it once
  // the drone is in range.
  if (!rAgent.get()) rAgent = gameObject().getComponent<engine::Rigidbody>();
}

void FollowBehaviour::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().compareTag("Drone")) isInRange = true;
}

void FollowBehaviour::spin(engine::Handle<HeliRotorController> FollowBehaviour::*rotor,
                           float speed) {
  // Taking a pointer to the member, not the handle itself, lets `logNotSet` be told which rotor is
  // unset.
  if (HeliRotorController* r = (this->*rotor).get())
    r->setRotarSpeed(speed);
  else
    steps_.logNotSet(*this, rotor, "that rotor does not spin");
}

void FollowBehaviour::onFrame() {
  if (!isInRange) return;
  engine::GameObject* target = steps_.get(*this, &FollowBehaviour::goTarget, "the drone stays");
  engine::Rigidbody* body = rAgent.get();
  if (!body) steps_.logNotSet(*this, &FollowBehaviour::rAgent, "the drone stays");
  if (target && body) {
    // Normalizing drops the distance, so the push is equally strong near and far: a target 30
    // units away along X with `followSpeed` 5 gives a force of 5 along X.
    const engine::Vec3 direction = (target->transform().position() - body->position()).normalized();
    body->addForce(direction * static_cast<float>(followSpeed), engine::ForceMode::Force);
  }
  // The default `value` of 100 asks for 8000 here and 4000 for the tail rotors, both over the
  // spinners' limit. Main rotors stay below it up to a `value` of 37 (2960), tail rotors up to 74
  // (also 2960).
  spin(&FollowBehaviour::MainRotorController, static_cast<float>(value * 80));
  spin(&FollowBehaviour::MainRotorController1, static_cast<float>(value * 80));
  spin(&FollowBehaviour::SubRotorController, static_cast<float>(value * 40));
  spin(&FollowBehaviour::SubRotorController1, static_cast<float>(value * 40));
  if (platform::WeaponLauncher* gun = weapon.get())
    gun->Launch();
  else
    steps_.logNotSet(*this, &FollowBehaviour::weapon, "the drone does not fire");
}

void FollowBehaviour::registerType(engine::TypeBuilder<FollowBehaviour>& t) {
  t.field("goTarget", &FollowBehaviour::goTarget);
  t.field("rAgent", &FollowBehaviour::rAgent);
  t.field("followSpeed", &FollowBehaviour::followSpeed);
  t.field("MainRotorController", &FollowBehaviour::MainRotorController);
  t.field("SubRotorController", &FollowBehaviour::SubRotorController);
  t.field("MainRotorController1", &FollowBehaviour::MainRotorController1);
  t.field("SubRotorController1", &FollowBehaviour::SubRotorController1);
  t.field("value", &FollowBehaviour::value);
  t.field("isInRange", &FollowBehaviour::isInRange);
  t.field("weapon", &FollowBehaviour::weapon);
}

}  // namespace game
