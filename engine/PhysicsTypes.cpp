/*
 * Adds six component types to the shared type registry, each under its name and with its own
 * registration function. It has to run after "Behaviour" is registered: a missing entry is logged,
 * but the adds still go ahead.
 */
#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/MeshCollider.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TypeRegistry.h"

namespace engine {

void registerPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::get();
  if (!r.find("Behaviour"))
    log("registerPhysicsTypes: Behaviour is not registered yet; call registerEngineTypes first");
  r.add<Rigidbody>("Rigidbody", &Rigidbody::registerType);
  // The base first: the shape classes look it up when they register.
  r.add<Collider>("Collider", &Collider::registerType);
  r.add<BoxCollider>("BoxCollider", &BoxCollider::registerType);
  r.add<SphereCollider>("SphereCollider", &SphereCollider::registerType);
  r.add<CapsuleCollider>("CapsuleCollider", &CapsuleCollider::registerType);
  r.add<MeshCollider>("MeshCollider", &MeshCollider::registerType);
}

}  // namespace engine
