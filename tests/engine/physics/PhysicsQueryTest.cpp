// The sphere overlap query: which colliders it finds (solid, triggers on request, layers, the
// children of a compound body, each collider once), what it leaves out, and reused output.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

class PhysicsQuery : public testing::Test {
 protected:
  /// A unit box at `position`, with a weightless body when `mass` > 0.
  Collider& box(const char* name, Vec3 position, float mass = 1) {
    auto& o = rt.createObject(name);
    o.transform().setPosition(position);
    if (mass > 0) {
      auto& body = o.addComponent<Rigidbody>();
      body.setMass(mass);
      body.setUseGravity(false);
    }
    return o.addComponent<BoxCollider>();
  }
  std::vector<Collider*> found;
  Runtime rt;
  PhysicsWorld world{rt};
};

TEST_F(PhysicsQuery, FindsSolidCollidersWhoseShapesReachIntoTheSphere) {
  Collider& centre = box("Centre", {0, 0, 0});
  Collider& edge = box("Edge", {2.4f, 0, 0});  // its face at 1.9 is inside a radius of 2
  box("Far", {3.1f, 0, 0});                    // its face at 2.6 is not
  Collider& wall = box("Wall", {0, 0, -2.2f}, 0);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 2, found), 3u);
  EXPECT_EQ(found, (std::vector<Collider*>{&centre, &edge, &wall}));
}

TEST_F(PhysicsQuery, TriggersOnlyWhenAskedAndLayersByMask) {
  Collider& solid = box("Solid", {0, 0, 0});
  Collider& zone = box("Zone", {1, 0, 0}, 0);
  zone.setTrigger(true);
  Collider& other = box("OtherLayer", {-1, 0, 0});
  other.gameObject().setLayer(9);
  Physics::overlapSphere({0, 0, 0}, 2, found);
  EXPECT_EQ(found, (std::vector<Collider*>{&solid, &other}));
  Physics::overlapSphere({0, 0, 0}, 2, found, Physics::kAllLayers, true);
  EXPECT_EQ(found, (std::vector<Collider*>{&solid, &zone, &other}));
  Physics::overlapSphere({0, 0, 0}, 2, found, ~(1 << 9));
  EXPECT_EQ(found, (std::vector<Collider*>{&solid}));
}

TEST_F(PhysicsQuery, ListsEachChildColliderOfABodyOnceAndLeavesDisabledOnesOut) {
  Collider& hull = box("Ship", {0, 0, 0});
  auto& wing = rt.createObject("Wing", &hull.gameObject());
  wing.transform().setLocalPosition({1.5f, 0, 0});
  Collider& wingBox = wing.addComponent<BoxCollider>();
  EXPECT_EQ(Physics::overlapSphere({0.7f, 0, 0}, 1.5f, found), 2u);
  EXPECT_EQ(found, (std::vector<Collider*>{&hull, &wingBox}));
  EXPECT_EQ(found[1]->attachedRigidbody(), hull.attachedRigidbody());
  wing.setActive(false);
  EXPECT_EQ(Physics::overlapSphere({0.7f, 0, 0}, 1.5f, found), 1u);
}

TEST_F(PhysicsQuery, ClearsTheOutputFindsNothingForBadRadiiAndSeesBodiesMovedByCode) {
  box("Centre", {0, 0, 0});
  found.assign(3, nullptr);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 0, found), 0u);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, -1, found), 0u);
  // A body moved by code is found at its new place.
  box("Moved", {50, 0, 0}).gameObject().transform().setPosition({0, 5, 0});
  EXPECT_EQ(Physics::overlapSphere({0, 5, 0}, 1, found), 1u);
}

}  // namespace
}  // namespace engine
