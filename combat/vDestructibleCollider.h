#pragma once
// One collider of a destructible prop as a damage receiver of the shooter: a hit applies its
// damage to the nearest `Destructible` (this object or a parent), plays the prop's axe-kind hit
// effect when it has effects, and pushes the nearest rigid body with an impulse of the horizontal
// offset from the hit point to the collider times `ForceMultiplier` × damage. The hit effect faces
// against the sender's forward direction; when the sender is gone it faces from the hit point to
// the collider.
//
// When created it retags its object "Enemy" and moves it to the layer "Default", so the shooter's
// aim and rays treat the prop as a target. Such a collider is a prop, not an enemy: the enemy
// death step leaves objects that carry one alone (`isProp`).

#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/destructibles/Destructible.h"
#include "platform/shooter/DamageReceiver.h"
#include "platform/shooter/ShooterDamage.h"

namespace game {

/// A prop's collider that takes the shooter's hits.
class vDestructibleCollider : public engine::Behaviour, public platform::DamageReceiver {
 public:
  /// Registers the property `ForceMultiplier`, `_rbody`, `_destObj` and `TakeDamage`.
  static void registerType(engine::TypeBuilder<vDestructibleCollider>& t);

  vDestructibleCollider() = default;
  /// Copies the push strength and the references.
  vDestructibleCollider(const vDestructibleCollider& other) = default;
  vDestructibleCollider& operator=(const vDestructibleCollider&) = delete;
  ~vDestructibleCollider() override = default;

  /// The nearest rigid body on this object or a parent; may be empty.
  engine::Handle<engine::Rigidbody> _rbody;
  /// The nearest destructible on this object or a parent; may be empty.
  engine::Handle<platform::Destructible> _destObj;

  /// Push strength per point of damage; 0 or less becomes 0.5 on the first hit.
  float forceMultiplier() const { return forceMultiplier_; }
  void setForceMultiplier(float value) { forceMultiplier_ = value; }

  /// One hit of the shooter on this collider.
  void TakeDamage(platform::ShooterDamage damage) override;
  engine::Transform& receiverTransform() override { return transform(); }
  engine::GameObject& receiverObject() override { return gameObject(); }

  /// True when `touched` is a prop's collider (it carries a `vDestructibleCollider`).
  static bool isProp(const engine::GameObject& touched);

 protected:
  /// Finds the destructible and the body; retags and relayers the object.
  void onCreate() override;

 private:
  float forceMultiplier_ = 0;
};

}  // namespace game
