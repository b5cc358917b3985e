#pragma once
// A Bullet world on its own, for benchmarks that compare the engine with Bullet doing the same
// work: the usual parts, static bodies added by shape and placement, and copies of every object
// of another Bullet world.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

/// A discrete dynamics world with a Dbvt broadphase that owns the objects added to it.
class BareBulletWorld {
 public:
  BareBulletWorld()
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {}
  ~BareBulletWorld() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }
  BareBulletWorld(const BareBulletWorld&) = delete;
  BareBulletWorld& operator=(const BareBulletWorld&) = delete;

  /// A static body of `shape` (kept alive by the caller) at `at`.
  void addStatic(btCollisionShape& shape, const btTransform& at) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(at);
    world_.addRigidBody(body.get());
    objects_.push_back(std::move(body));
  }

  /// Copies every object in `from`'s broadphase (the engine keeps its static solids there
  /// only): rigid bodies with the same shape, mass, inertia, pose, velocities, damping, gravity
  /// and flags, static solids as static bodies, other objects (triggers) as collision objects
  /// with the same flags; each with its source's collision group and mask. Boxes, spheres,
  /// capsules and compounds of them are copied (the source may replace its shapes while this
  /// world runs); other shapes are shared, and their owner must keep them.
  void mirror(btCollisionWorld& from) {
    struct Found final : btBroadphaseAabbCallback {
      std::vector<btCollisionObject*> objects;
      bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
      }
    } found;
    const btVector3 far(btScalar(1e18), btScalar(1e18), btScalar(1e18));
    from.getBroadphase()->aabbTest(-far, far, found);
    for (btCollisionObject* source : found.objects) add(*source);
  }

  btDiscreteDynamicsWorld& world() { return world_; }

 private:
  void add(btCollisionObject& source) {
    const btBroadphaseProxy* proxy = source.getBroadphaseHandle();
    const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
    btCollisionShape* shape = copyOf(*source.getCollisionShape());
    if (const btRigidBody* body = btRigidBody::upcast(&source)) {
      const btScalar inverse = body->getInvMass();
      const btScalar mass = inverse > 0 ? 1 / inverse : 0;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = body->getWorldTransform();
      info.m_linearDamping = body->getLinearDamping();
      info.m_angularDamping = body->getAngularDamping();
      info.m_friction = body->getFriction();
      info.m_restitution = body->getRestitution();
      auto copy = std::make_unique<btRigidBody>(info);
      copy->setCollisionFlags(body->getCollisionFlags());
      copy->setLinearFactor(body->getLinearFactor());
      copy->setAngularFactor(body->getAngularFactor());
      copy->setLinearVelocity(body->getLinearVelocity());
      copy->setAngularVelocity(body->getAngularVelocity());
      copy->setSleepingThresholds(body->getLinearSleepingThreshold(),
                                  body->getAngularSleepingThreshold());
      world_.addRigidBody(copy.get(), group, mask);
      copy->setGravity(body->getGravity());
      copy->forceActivationState(body->getActivationState());
      objects_.push_back(std::move(copy));
      return;
    }
    if (source.isStaticObject() && source.hasContactResponse()) {
      // A static solid: a static body, as Bullet's own programs add them.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
      info.m_startWorldTransform = source.getWorldTransform();
      auto copy = std::make_unique<btRigidBody>(info);
      world_.addRigidBody(copy.get(), group, mask);
      objects_.push_back(std::move(copy));
      return;
    }
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(shape);
    copy->setWorldTransform(source.getWorldTransform());
    copy->setCollisionFlags(source.getCollisionFlags());
    world_.addCollisionObject(copy.get(), group, mask);
    copy->forceActivationState(source.getActivationState());
    objects_.push_back(std::move(copy));
  }

  btCollisionShape* copyOf(btCollisionShape& shape) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        auto& box = static_cast<btBoxShape&>(shape);
        copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin() / box.getLocalScaling());
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE:
        copy = std::make_unique<btSphereShape>(static_cast<btSphereShape&>(shape).getRadius() /
                                               shape.getLocalScaling().x());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        auto& capsule = static_cast<btCapsuleShape&>(shape);
        const btScalar r = capsule.getRadius(), h = 2 * capsule.getHalfHeight();
        if (capsule.getUpAxis() == 0)
          copy = std::make_unique<btCapsuleShapeX>(r, h);
        else if (capsule.getUpAxis() == 2)
          copy = std::make_unique<btCapsuleShapeZ>(r, h);
        else
          copy = std::make_unique<btCapsuleShape>(r, h);
        break;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        auto& compound = static_cast<btCompoundShape&>(shape);
        auto parts = std::make_unique<btCompoundShape>(compound.getDynamicAabbTree() != nullptr,
                                                       compound.getNumChildShapes());
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
          parts->addChildShape(compound.getChildTransform(i), copyOf(*compound.getChildShape(i)));
        copy = std::move(parts);
        break;
      }
      case EMPTY_SHAPE_PROXYTYPE:
        copy = std::make_unique<btEmptyShape>();
        break;
      default:
        return &shape;
    }
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
      copy->setLocalScaling(shape.getLocalScaling());
      copy->setMargin(shape.getMargin());
    }
    shapes_.push_back(std::move(copy));
    return shapes_.back().get();
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

}  // namespace bench
