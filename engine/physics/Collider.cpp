/*
 * Ties a collider to the physics world through `link_`, which the world fills in when the collider
 * first joins. Enabling, disabling and the setters only report a change, which the world works off
 * at its next flush; destruction is reported for immediate removal, because the world must drop
 * its pointer. The rest finds the body a collider belongs to and makes hidden sphere colliders
 * under an inactive holder in the persistent scene.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ScriptArgs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
constexpr const char* kStandInHolder = "PhysicsStandIns";

/// The inactive root that holds stand-in colliders, made on first use.
GameObject& standInHolder(Runtime& runtime) {
  Scene& scene = runtime.persistentScene();
  if (GameObject* holder = scene.root(kStandInHolder)) return *holder;
  GameObject& holder = scene.createObject(kStandInHolder);
  // Inactive before anything is attached, so no stand-in ever joins a world or runs hooks.
  holder.setActive(false);
  return holder;
}
}  // namespace

Collider::~Collider() {
  // `colliderGone` clears the link, so this does nothing for a collider that `onDestroy` already
  // released.
  if (link_->world) link_->world->colliderGone(*this);
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(Vec3 center) {
  if (center_ == center) return;
  center_ = center;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!attached()) return nullptr;
  // Disabled bodies are passed over, so a collider below one belongs to the next live body further
  // up.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

bool Collider::inWorld() const {
  return link_->world && link_->world->colliderPlaced(link_->slot);
}

void Collider::onEnable() {
  // Before the first join there is no link, so the world is looked up from the runtime.
  if (PhysicsWorld* w = link_->world ? link_->world : PhysicsWorld::of(runtime()))
    w->colliderChanged(*this, false);
}

void Collider::onDisable() {
  if (link_->world) link_->world->colliderChanged(*this, false);
}

void Collider::onDestroy() {
  if (link_->world) link_->world->colliderGone(*this);
}

void Collider::shapeChanged() {
  // Without a world nothing needs rebuilding: the shape is made from the current values on
  // joining.
  if (link_->world) link_->world->colliderChanged(*this, true);
}

Collider& Collider::makeStandIn(Runtime& runtime, const std::string& tag) {
  GameObject& holder = standInHolder(runtime);
  for (auto& child : holder.children())
    if (child->name() == tag && child->tag() == tag)
      if (auto* c = child->getComponent<Collider>()) return *c;
  Collider& standIn = makeHidden(runtime, tag, tag);
  *standIn.standIn_ = true;
  return standIn;
}

Collider& Collider::makeHidden(Runtime& runtime, const std::string& name, const std::string& tag) {
  GameObject& holder = standInHolder(runtime);
  GameObject& object = runtime.persistentScene().createObject(name, &holder);
  object.setTag(tag);
  return object.addComponent<SphereCollider>();
}

void Collider::registerType(TypeBuilder<Collider>& t) {
  t.base<Behaviour>();
  t.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
  t.property("center", &Collider::center, &Collider::setCenter);
  // What scenario scripts see.
  t.scriptedEnabled();
}

}  // namespace engine
