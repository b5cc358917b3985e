#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/ScriptArgs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (link_->world) link_->world->bodyGone(*this);
}

void Rigidbody::notifyWorld() {
  if (link_->world) link_->world->bodyChanged(*this);
}

void Rigidbody::onEnable() {
  if (PhysicsWorld* w = link_->world ? link_->world : PhysicsWorld::of(runtime()))
    w->bodyChanged(*this);
}

void Rigidbody::onDisable() {
  notifyWorld();
}

void Rigidbody::onDestroy() {
  if (link_->world) link_->world->bodyGone(*this);
}

void Rigidbody::setMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0) {
    log("Rigidbody" + (attached() ? " on '" + gameObject().path() + "'" : std::string()) +
        ": mass must be a finite number > 0; kept " + std::to_string(mass_));
    return;
  }
  if (mass_ == mass) return;
  mass_ = mass;
  notifyWorld();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Stops at once; the Bullet body changes kind at the next step.
  motion_->velocity = motion_->angularVelocity = motion_->pendingAngularImpulse = {};
  motion_->force = motion_->torque = motion_->angularAcceleration = {};
  motion_->hasForces = false;
  if (link_->body) {
    link_->body->setLinearVelocity(btVector3(0, 0, 0));
    link_->body->setAngularVelocity(btVector3(0, 0, 0));
  }
  notifyWorld();
}

void Rigidbody::setUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  notifyWorld();
}

void Rigidbody::setDrag(float drag) {
  drag_ = std::isfinite(drag) && drag > 0 ? drag : 0;
  notifyWorld();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) && drag > 0 ? drag : 0;
  notifyWorld();
}

btRigidBody* Rigidbody::simulated() const {
  // Until the world applies a switch back from kinematic, velocities wait in this object.
  return link_->body && !link_->body->isStaticOrKinematicObject() ? link_->body : nullptr;
}

Vec3 Rigidbody::velocity() const {
  if (kinematic_) return {};
  btRigidBody* b = simulated();
  return b ? toVec(b->getLinearVelocity()) : motion_->velocity;
}

void Rigidbody::setVelocity(Vec3 velocity) {
  if (kinematic_ || !finite(velocity)) return;
  if (btRigidBody* b = simulated()) {
    b->setLinearVelocity(toBt(velocity));
    b->activate(true);
  } else {
    motion_->velocity = velocity;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (kinematic_) return {};
  btRigidBody* b = simulated();
  return b ? toVec(b->getAngularVelocity()) : motion_->angularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
  if (kinematic_ || !finite(velocity)) return;
  if (btRigidBody* b = simulated()) {
    b->setAngularVelocity(toBt(velocity));
    b->activate(true);
  } else {
    motion_->angularVelocity = velocity;
  }
}

Vec3 Rigidbody::position() const {
  return transform().position();
}

void Rigidbody::setPosition(Vec3 position) {
  if (!finite(position)) return;
  transform().setPosition(position);
  if (link_->world) link_->world->teleport(*this);
}

Quat Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::setRotation(Quat rotation) {
  transform().setRotation(rotation);
  if (link_->world) link_->world->teleport(*this);
}

void Rigidbody::movePosition(Vec3 position) {
  if (!kinematic_) return setPosition(position);
  // The next step sees the transform change and sweeps the kinematic body there.
  if (finite(position)) transform().setPosition(position);
}

void Rigidbody::moveRotation(Quat rotation) {
  if (!kinematic_) return setRotation(rotation);
  transform().setRotation(rotation);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (kinematic_ || !finite(force)) return;
  switch (mode) {
    case ForceMode::Force:
      motion_->force += force;
      motion_->hasForces = true;
      break;
    case ForceMode::Acceleration:
      motion_->force += force * mass_;
      motion_->hasForces = true;
      break;
    case ForceMode::Impulse:
      addForce(force / mass_, ForceMode::VelocityChange);
      break;
    case ForceMode::VelocityChange:
      if (btRigidBody* b = simulated()) {
        b->setLinearVelocity(b->getLinearVelocity() + toBt(force));
        b->activate(true);
      } else {
        motion_->velocity += force;
      }
      break;
  }
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
  addForce(rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
  if (kinematic_ || !finite(force) || !finite(point)) return;
  // As a force or an impulse, so the lever arm about the centre of mass turns the body too.
  bool atOnce = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) force *= mass_;
  ForceMode as = atOnce ? ForceMode::Impulse : ForceMode::Force;
  addForce(force, as);
  addTorque(cross(point - position(), force), as);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  if (kinematic_ || !finite(torque)) return;
  switch (mode) {
    case ForceMode::Force:
      motion_->torque += torque;
      motion_->hasForces = true;
      break;
    case ForceMode::Acceleration:
      motion_->angularAcceleration += torque;
      motion_->hasForces = true;
      break;
    case ForceMode::Impulse:
      if (btRigidBody* b = simulated()) {
        b->applyTorqueImpulse(toBt(torque));
        b->activate(true);
      } else {
        motion_->pendingAngularImpulse += torque;
      }
      break;
    case ForceMode::VelocityChange:
      if (btRigidBody* b = simulated()) {
        b->setAngularVelocity(b->getAngularVelocity() + toBt(torque));
        b->activate(true);
      } else {
        motion_->angularVelocity += torque;
      }
      break;
  }
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
  addTorque(rotation() * torque, mode);
}

bool Rigidbody::isSleeping() const {
  return link_->body && !kinematic_ && link_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (link_->body) link_->body->activate(true);
}

void Rigidbody::registerType(TypeBuilder<Rigidbody>& t) {
  t.base<Behaviour>();
  t.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
  t.property("kinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
  t.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
  t.property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity);
  t.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
  t.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
  t.property("drag", &Rigidbody::drag, &Rigidbody::setDrag);
  t.property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag);
  t.property("position", &Rigidbody::position, &Rigidbody::setPosition);
  t.readOnly("isSleeping", &Rigidbody::isSleeping);
  t.operation("addForce", &Rigidbody::addForce);
  t.operation("addRelativeForce", &Rigidbody::addRelativeForce);
  t.operation("addTorque", &Rigidbody::addTorque);
  t.operation("addRelativeTorque", &Rigidbody::addRelativeTorque);
  t.operation("wakeUp", &Rigidbody::wakeUp);
  // What scenario scripts see.
  t.searchedFromObject(6);
  t.scripted(
      "kinematic", [](Rigidbody& x) { return Value(x.isKinematic()); },
      [](Rigidbody& x, const Value& v) {
        bool on = false;
        Status s = ScriptArgs::toBool(v, on);
        if (s.ok()) x.setKinematic(on);
        return s;
      });
  t.scripted(
      "mass", [](Rigidbody& x) { return Value(x.mass()); },
      [](Rigidbody& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        if (s.ok()) x.setMass(f);
        return s;
      });
  t.scripted(
      "velocity", [](Rigidbody& x) { return Value(x.velocity()); },
      [](Rigidbody& x, const Value& v) {
        Vec3 vec;
        Status s = ScriptArgs::toVector(v, vec);
        if (s.ok()) x.setVelocity(vec);
        return s;
      });
  t.scripted(
      "angularVelocity", [](Rigidbody& x) { return Value(x.angularVelocity()); },
      [](Rigidbody& x, const Value& v) {
        Vec3 vec;
        Status s = ScriptArgs::toVector(v, vec);
        if (s.ok()) x.setAngularVelocity(vec);
        return s;
      });
}

}  // namespace engine
