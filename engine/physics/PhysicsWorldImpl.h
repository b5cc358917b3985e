#pragma once
// The private state of `PhysicsWorld`, shared by the files that implement it along the step
// order its header documents:
//   PhysicsWorld.cpp           the API, the registration hooks and the slot tables;
//   PhysicsWorldStructure.cpp  joins, leaves and shape changes: bodies, compounds, placements;
//   PhysicsWorldPoses.cpp      transforms pushed to Bullet before the step and pulled after it;
//   PhysicsWorldContacts.cpp   touching pairs found after the step, diffed and dispatched;
//   PhysicsWorldQueries.cpp    shape queries between steps (colliders in a sphere).
// Internal to engine/physics/: nothing outside it includes this header.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RestingKinematics.h"
#include "engine/physics/SettledTriggerPairs.h"

namespace engine {

/// Helpers shared by the physics world's source files.
namespace physicsworld {

/// World placement of an object, compared exactly to notice moves made by code.
struct Pose {
  Vec3 position;
  Quat rotation;
  bool operator==(const Pose&) const = default;
};

inline Pose poseOf(const Transform& t) {
  return {t.position(), t.rotation()};
}

/// The transform of the object at the top of `object`'s hierarchy.
inline const Transform& topOf(const GameObject& object) {
  const GameObject* top = &object;
  while (top->parent()) top = top->parent();
  return top->transform();
}

inline btTransform toBt(const Pose& p) {
  return engine::toBt(p.position, p.rotation);
}

/// Local placement of one object on the way from a collider up to its body's object.
struct Link {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  bool operator==(const Link&) const = default;
};

// Collision groups: which kinds of Bullet object may pair (see the header).
enum Group : int {
  kStaticSolid = 1,
  kStaticTrigger = 2,
  kDynamic = 4,
  kKinematic = 8,
  kBodyTrigger = 16,
  kAllGroups = 31,
};

/// Broadphase filter: the group masks, and never two objects of one body (a body and the
/// triggers that follow it carry the body's record in user index 2).
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    int ownerA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    int ownerB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return ownerA < 0 || ownerA != ownerB;
  }
};

template <class T>
inline void eraseValue(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace physicsworld

struct PhysicsWorld::Impl {
  enum class Place : std::uint8_t { None, Own, Body };

  /// One collider known to the world (a slot; its index is the collider's `slot_`).
  struct ColliderRec {
    Collider* collider = nullptr;
    bool inUse = false;
    /// The collider is gone; the slot waits for its exits to be reported.
    bool dead = false;
    bool queued = false;
    bool rebuild = true;
    bool trigger = false;
    bool warned = false;
    Place place = Place::None;
    /// Body record it belongs to (Body) or follows (a trigger of a body), else -1.
    int body = -1;
    std::unique_ptr<btCollisionShape> shape;
    /// Its own Bullet object (Own placement).
    std::unique_ptr<btCollisionObject> object;
    /// Scaled centre in the object's frame.
    Vec3 offset{};
    /// Pose of the collider's object when last synced (Own placement).
    physicsworld::Pose last{};
    /// Pose relative to the body (Body placement).
    btTransform local = btTransform::getIdentity();
    /// Local placements from the collider's object up to the body's (child objects only).
    std::vector<physicsworld::Link> chain;
    GameObject* parentSeen = nullptr;
    std::string goneName, goneTag;
  };

  /// One rigid body known to the world.
  struct BodyRec {
    Rigidbody* rb = nullptr;
    bool inUse = false;
    bool queued = false;
    bool shapeQueued = false;
    bool inBullet = false;
    bool kinematic = false;
    bool wasActive = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    /// Solid collider slots in compound child order.
    std::vector<int> solids;
    /// Trigger collider slots that follow the body.
    std::vector<int> triggers;
    /// Indices into `solids` of colliders on descendant objects (their placement is watched).
    std::vector<int> childObjects;
    std::vector<btActionInterface*> actions;
    physicsworld::Pose last{};
    /// The body object's world stamp when `last` was last checked.
    std::uint64_t stamp = 0;
    Vec3 preVelocity{};
  };

  /// A touching collider pair after a step. The key orders pairs and tells trigger from solid.
  struct Touch {
    std::uint64_t key;
    const btPersistentManifold* manifold;
    int point;
    bool loIsBody0;
  };

  /// One change to deliver.
  struct Event {
    int lo, hi;
    bool trigger, enter;
    Vec3 point{}, normalToLo{}, velocityLo{}, velocityHi{};
    float impulse = 0;
  };

  Impl(PhysicsWorld& self, Runtime& rt)
      : owner(&self),
        runtime(&rt),
        dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, btScalar(-9.81), 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only awake objects get new bounds each step; code-moved statics are updated one by one.
    world.setForceUpdateAllAabbs(false);
  }

  static std::uint64_t keyOf(int lo, int hi, bool trigger) {
    return (static_cast<std::uint64_t>(lo) << 33) | (static_cast<std::uint64_t>(hi) << 1) |
           (trigger ? 1u : 0u);
  }
  static int loOf(std::uint64_t key) { return static_cast<int>(key >> 33); }
  static int hiOf(std::uint64_t key) { return static_cast<int>((key >> 1) & 0xffffffffu); }

  // --- slot tables (PhysicsWorld.cpp) ---
  int newColliderSlot();
  int newBodySlot();
  void queueCollider(int slot);
  void queueBody(int index);
  void queueShape(int index);

  // --- joins, leaves and shape changes (PhysicsWorldStructure.cpp) ---
  void refreshBody(int index);
  void removeBody(int index);
  void placeCollider(int slot);
  void unplace(int slot);
  void makeOwnObject(int slot, int body);
  void rebuildBody(int index);
  static std::vector<physicsworld::Link> chainOf(const GameObject& from, const GameObject& to);
  static bool chainMatches(const GameObject& from, const GameObject& to,
                           const std::vector<physicsworld::Link>& chain);

  void pollParents();
  /// `GameObject::parentChanges()` when the colliders' parents were last looked at.
  std::uint64_t parentChangesSeen = 0;

  // --- pose sync (PhysicsWorldPoses.cpp) ---
  void pushPoses();
  void pullPoses();

  // --- contacts (PhysicsWorldContacts.cpp) ---
  void collect();
  void addTouch(int a, int b, bool trigger, const btPersistentManifold* m, int point);
  int childSlot(int userIndex, int child) const;
  void diffAndDispatch();
  void deliver(const Event& e, bool toLo);
  Collider& goneStandIn(int slot);
  Vec3 bodyVelocityOf(int slot) const;

  PhysicsWorld* owner;
  Runtime* runtime;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  physicsworld::SettledTriggerPairs settled{dispatcher, config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared before the world, so they outlive it.
  physicsworld::PairFilter filter;
  btEmptyShape emptyShape;
  physicsworld::RestingKinematicsWorld world;

  std::vector<ColliderRec> colliders;
  std::vector<BodyRec> bodies;
  std::vector<int> freeColliders, freeBodies;
  std::vector<int> dirtyColliders, dirtyBodies, dirtyShapes;
  /// A collider with its own Bullet object (its pose is synced each step): its slot, its
  /// transform, and the transform's world stamp when its pose was last checked; the top of its
  /// object's hierarchy and that one's subtree stamp when last looked at. Kept side by side, so
  /// scenery under a root where nothing moved costs one read of that (shared) root per step.
  struct OwnSlot {
    int slot;
    const Transform* transform;
    std::uint64_t stamp;
    const Transform* root;
    std::uint64_t rootSeen;
  };
  std::vector<OwnSlot> ownSlots;
  /// `GameObject::parentChanges()` when the roots in `ownSlots` were last worked out.
  std::uint64_t rootsParentChanges = 0;
  /// Body records in the Bullet world.
  std::vector<int> liveBodies;
  /// Slots of colliders gone since the last diff, and of those whose exits are being reported.
  std::vector<int> dying, freeing;
  /// Shapes replaced during a flush; Bullet may still point at them until the flush ends.
  std::vector<std::unique_ptr<btCollisionShape>> graveyard;
  std::vector<Touch> previous, current;
  std::vector<Event> events;
  std::vector<PhysicsWorld::Attachment*> attachments;
  /// Collider slots found by the last shape query (kept to spare the allocation).
  std::vector<int> querySlots;
  Handle<Collider> goneCollider;
};

}  // namespace engine
