#pragma once
// What a solid contact tells each side (`Behaviour::onCollisionEnter/Exit`). The physics world
// fills one per side after a step; the scenario driver builds one around a stand-in collider and
// hands it to `PhysicsDispatch::deliverCollision`. Valid only during the hook call.

#include "engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One side's view of a contact that began or ended.
struct Collision {
  /// The other collider (never null in a delivered notification).
  Collider* collider = nullptr;
  /// The other collider's own object (not the root of its body).
  GameObject* gameObject = nullptr;
  /// The body the other collider belongs to, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// A contact point in world space (zero when the contact ended).
  Vec3 point{};
  /// Unit contact normal pointing from the other collider toward this side.
  Vec3 normal{};
  /// Velocity of the other side relative to this side at the start of the contact.
  Vec3 relativeVelocity{};
  /// Impulse the solver applied at the reported point in the step the contact began.
  float impulse = 0;

  /// A collision whose collider, object and body are taken from `other`.
  static Collision with(Collider& other);
};

}  // namespace engine
