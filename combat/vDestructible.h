#pragma once
// Makes a destructible prop take the shooter's hits: when its object is created, every collider
// of the object and its active children that is not a trigger gets a `vDestructibleCollider`
// (one is added where there is none) with `forceMultiplier` as its push strength.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/destructibles/Destructible.h"

namespace game {

/// Hands a prop's colliders to the destructible damage system.
class vDestructible : public engine::Behaviour {
 public:
  /// Registers `forceMultiplier`.
  static void registerType(engine::TypeBuilder<vDestructible>& t);

  vDestructible() = default;
  /// Copies the push strength.
  vDestructible(const vDestructible& other) = default;

  /// Push strength handed to every collider of the prop.
  float forceMultiplier = 0.5f;

 protected:
  /// Equips the prop's colliders.
  void onCreate() override;

 private:
  /// The destructible on this object, taken when it is created.
  engine::Handle<platform::Destructible> destructible_;
};

}  // namespace game
