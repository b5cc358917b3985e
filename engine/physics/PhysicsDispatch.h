#pragma once
// Delivers trigger and collision notifications to the behaviours of one object. The physics
// world calls it for every change it finds after a step; the scenario driver calls it with a
// stand-in collider (`Collider::makeStandIn`) to play a notification without real contact.

#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class GameObject;

/// Calls the physics hooks of an object's live behaviours.
class PhysicsDispatch {
 public:
  /// Calls onTriggerEnter (or onTriggerExit) with `other` on every live behaviour of `target`,
  /// in component order; behaviours that stop being live during the calls are skipped.
  static void deliverTrigger(GameObject& target, Collider& other, bool enter);
  /// Calls onCollisionEnter (or onCollisionExit) with `collision` likewise.
  static void deliverCollision(GameObject& target, const Collision& collision, bool begin);
};

}  // namespace engine
