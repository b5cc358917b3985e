#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physicsworld;

void PhysicsWorld::Impl::pushPoses() {
  for (int index : liveBodies) {
    BodyRec& b = bodies[static_cast<std::size_t>(index)];
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Only a body whose object (or a parent) changed since the last look can have been moved.
    if (const std::uint64_t stamp = rb.transform().worldStamp(); stamp != b.stamp) {
      b.stamp = stamp;
      Pose pose = poseOf(rb.transform());
      if (!(pose == b.last)) {
        // Moved by code: a dynamic body is teleported, a kinematic one swept (Bullet derives its
        // velocity from the previous pose, so it pushes what is in the way).
        body.setWorldTransform(toBt(pose));
        if (!b.kinematic) {
          body.setInterpolationWorldTransform(body.getWorldTransform());
          body.activate(true);
        }
        b.last = pose;
      }
    }
    if (!b.childObjects.empty()) {
      const Pose pose = b.last;
      bool moved = false;
      for (int i : b.childObjects) {
        ColliderRec& c = colliders[static_cast<std::size_t>(b.solids[static_cast<std::size_t>(i)])];
        GameObject& object = c.collider->gameObject();
        if (chainMatches(object, rb.gameObject(), c.chain)) continue;
        c.chain = chainOf(object, rb.gameObject());
        c.local = toBt(pose).inverse() * toBt(poseOf(object.transform())) * offsetBy(c.offset);
        b.compound->updateChildTransform(i, c.local, false);
        moved = true;
      }
      if (moved) {
        b.compound->recalculateLocalAabb();
        // The placement is unchanged, but the shape changed in place: trigger pairs test again.
        body.setWorldTransform(btTransform(body.getWorldTransform()));
        body.activate(true);
      }
    }
    if (rb.motion_->hasForces) {
      if (!b.kinematic) {
        body.applyCentralForce(toBt(rb.motion_->force));
        btVector3 torque = toBt(rb.motion_->torque);
        if (rb.motion_->angularAcceleration != Vec3{}) {
          // τ = I·α with the inertia in the body's own axes.
          const btMatrix3x3& basis = body.getWorldTransform().getBasis();
          btVector3 local = basis.transpose() * toBt(rb.motion_->angularAcceleration);
          torque += basis * (local * body.getLocalInertia());
        }
        body.applyTorque(torque);
        body.activate(true);
      }
      rb.motion_->force = rb.motion_->torque = rb.motion_->angularAcceleration = {};
      rb.motion_->hasForces = false;
    }
    // Only simulated bodies are pulled after the step (a kinematic one reads as still).
    if (b.kinematic) {
      b.preVelocity = {};
    } else {
      b.preVelocity = toVec(body.getLinearVelocity());
      b.wasActive = body.isActive();
    }
  }
  // While no object anywhere changed parents, each collider's root is the one it had.
  if (const std::uint64_t changes = GameObject::parentChanges(); changes != rootsParentChanges) {
    rootsParentChanges = changes;
    for (OwnSlot& own : ownSlots) {
      own.root = &topOf(own.transform->gameObject());
      own.rootSeen = 0;
    }
  }
  for (OwnSlot& own : ownSlots) {
    // Scenery under a root where nothing moved costs one comparison; scenery that stands still
    // under one where something did, two.
    const std::uint64_t rootStamp = own.root->subtreeStamp();
    if (rootStamp == own.rootSeen) continue;
    own.rootSeen = rootStamp;
    const std::uint64_t stamp = own.transform->worldStamp();
    if (stamp == own.stamp) continue;
    own.stamp = stamp;
    ColliderRec& c = colliders[static_cast<std::size_t>(own.slot)];
    Pose pose = poseOf(*own.transform);
    if (pose == c.last) continue;
    c.object->setWorldTransform(toBt(pose) * offsetBy(c.offset));
    world.updateSingleAabb(c.object.get());
    c.last = pose;
  }
}

void PhysicsWorld::Impl::pullPoses() {
  for (int index : liveBodies) {
    BodyRec& b = bodies[static_cast<std::size_t>(index)];
    if (b.kinematic) continue;
    btRigidBody& body = *b.body;
    // A body that fell asleep in this step still moved in it.
    if (!b.wasActive && !body.isActive()) continue;
    const btTransform& t = body.getWorldTransform();
    Transform& tr = b.rb->transform();
    tr.setPosition(toVec(t.getOrigin()));
    tr.setRotation(toQuat(t.getRotation()));
    b.last = poseOf(tr);
    b.stamp = tr.worldStamp();
  }
}

}  // namespace engine
