/*
 * Forwards static calls to the physics world of the current runtime, looked up afresh on each
 * call. Without a runtime or a world the queries find nothing, gravity reads as zero and setting
 * it has no effect.
 */
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* currentWorld() {
  Runtime* rt = Runtime::current();
  return rt ? PhysicsWorld::of(*rt) : nullptr;
}
}  // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool hitTriggers) {
  PhysicsWorld* world = currentWorld();
  return world && world->raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  RaycastHit ignored;
  // `hitTriggers` is left at its default, so this form does not see triggers.
  return raycast(origin, direction, maxDistance, ignored, layerMask);
}

std::size_t Physics::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                   int layerMask, bool hitTriggers) {
  // Cleared before the world is looked up, so results of an earlier query do not survive when
  // there is no world.
  out.clear();
  PhysicsWorld* world = currentWorld();
  return world ? world->overlapSphere(center, radius, out, layerMask, hitTriggers) : 0;
}

int Physics::layerMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    int layer = Layers::nameToLayer(name);
    // An unknown name must be skipped, since shifting by a negative count is undefined. If no name
    // is known the mask stays 0, which matches no layer.
    if (layer < 0) {
      log("Physics: no layer named '" + std::string(name) + "'; left out of the mask");
      continue;
    }
    // Layers 0 and 3 give 1 | 8 = 9.
    mask |= 1 << layer;
  }
  return mask;
}

Vec3 Physics::gravity() {
  PhysicsWorld* world = currentWorld();
  return world ? world->gravity() : Vec3{};
}

void Physics::setGravity(Vec3 gravity) {
  if (PhysicsWorld* world = currentWorld()) world->setGravity(gravity);
}

}  // namespace engine
