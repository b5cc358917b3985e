/*
 * Adds the rigid body and collider classes to the type registry, each under its class name and
 * with its own function for registering properties.
 */
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void registerPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::get();
  // A missing base is only logged and registration goes on, so the log line is the only sign given
  // here that the calls came in the wrong order.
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
