#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
const Transform* parentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
}  // namespace

Vec3 Transform::position() const {
  return transformPoint(Vec3{});
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * scale(localScale_, local);
  const Transform* parent = parentOf(*this);
  return parent ? parent->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* parent = parentOf(*this);
  Vec3 inParent = parent ? parent->inverseTransformPoint(world) : world;
  Vec3 v = localRotation_.inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::setPosition(Vec3 world) {
  const Transform* parent = parentOf(*this);
  localPosition_ = parent ? parent->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  const Transform* parent = parentOf(*this);
  return parent ? parent->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  const Transform* parent = parentOf(*this);
  localRotation_ = (parent ? parent->rotation().inverse() * world : world).normalized();
}

Vec3 Transform::lossyScale() const {
  const Transform* parent = parentOf(*this);
  return parent ? scale(parent->lossyScale(), localScale_) : localScale_;
}

void Transform::translate(Vec3 offset, Space space) {
  Vec3 world = space == Space::Self ? rotation() * offset : offset;
  setPosition(position() + world);
}

void Transform::rotate(Vec3 eulerDeg, Space space) {
  Quat q = Quat::euler(eulerDeg);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
  } else {
    setRotation(Quat::angleAxis(degrees, axis) * rotation());
  }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

}  // namespace engine
