/*
 * Works out world placement by walking up the parent chain, and caches world position and rotation
 * against stamps. Changes end in `moved`, which stamps this transform, everything below it and the
 * chain above; a cached value counts only while its own stamp equals `worldStamp_`. The world
 * setters convert their value into the parent's frame and then go through the local path, so world
 * and local changes are stamped alike.
 */
#include "engine/Transform.h"

#include <atomic>

#include "engine/GameObject.h"

namespace engine {

namespace {
const Transform* parentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
// Stamps are drawn from a counter of the thread's own (no locked instruction on every move); the
// thread's number in the top bits keeps two threads' stamps apart.
// The counter starts at zero and takes its thread's number on first use, so reading it needs no
// check that the thread's copy was set up.
std::atomic<std::uint64_t> threads{0};
thread_local std::uint64_t lastStamp = 0;
}  // namespace

std::uint64_t Transform::nextStamp() {
  // Zero means this thread has no number yet. The first thread to come here gets 1 << 44 and hands
  // out 2^44 + 1 first, which leaves 0 free to mean "not computed" in the cache stamps.
  if (lastStamp == 0) [[unlikely]]
    lastStamp = (threads.fetch_add(1, std::memory_order_relaxed) + 1) << 44;
  return ++lastStamp;
}

void Transform::moved(bool rotationKept) {
  const std::uint64_t stamp = nextStamp();
  // Has to be read before `worldStamp_` is overwritten: a rotation that was already stale must not
  // be marked as known.
  const bool keepRotation = rotationKept && rotationStamp_ == worldStamp_;
  worldStamp_ = subtreeStamp_ = stamp;
  if (keepRotation) rotationStamp_ = stamp;
  auto mark = [stamp](auto& self, Transform& t) -> void {
    t.worldStamp_ = t.subtreeStamp_ = stamp;
    for (const auto& child : t.owner_->children()) self(self, child->transform());
  };
  for (const auto& child : owner_->children()) mark(mark, child->transform());
  // The parents themselves did not move, so their `worldStamp_` and cached values stay.
  for (GameObject* p = owner_->parent(); p; p = p->parent()) p->transform().subtreeStamp_ = stamp;
}

void Transform::assignLocalRotation(Quat q) {
  if (q == localRotation_) return;
  localRotation_ = q;
  moved();
}

Vec3 Transform::position() const {
  if (positionStamp_ != worldStamp_) {
    worldPosition_ = transformPoint(Vec3{});
    positionStamp_ = worldStamp_;
  }
  return worldPosition_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  // Scale, then rotation, then offset: with scale 2, no rotation and local position (1, 0, 0), the
  // point (3, 0, 0) becomes (7, 0, 0) in the parent.
  Vec3 p = localPosition_ + localRotation_ * scale(localScale_, local);
  const Transform* parent = parentOf(*this);
  return parent ? parent->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* parent = parentOf(*this);
  // Undoes the outermost parent first, then each step of `transformPoint` in reverse: (7 - 1) / 2
  // gives 3 again.
  Vec3 inParent = parent ? parent->inverseTransformPoint(world) : world;
  Vec3 v = localRotation_.inverse() * (inParent - localPosition_);
  // An axis scaled to 0 cannot be undone; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::setPosition(Vec3 world) {
  const Transform* parent = parentOf(*this);
  setLocalPosition(parent ? parent->inverseTransformPoint(world) : world);
  // At the top of the hierarchy the world position is the local one: nothing to work out later.
  if (!parent) {
    worldPosition_ = localPosition_;
    positionStamp_ = worldStamp_;
  }
}

Quat Transform::rotation() const {
  if (rotationStamp_ != worldStamp_) {
    const Transform* parent = parentOf(*this);
    worldRotation_ = parent ? parent->rotation() * localRotation_ : localRotation_;
    rotationStamp_ = worldStamp_;
  }
  return worldRotation_;
}

void Transform::setRotation(Quat world) {
  const Transform* parent = parentOf(*this);
  // World rotation is parent times local, so the parent's inverse goes on the left.
  assignLocalRotation((parent ? parent->rotation().inverse() * world : world).normalized());
  if (!parent) {
    worldRotation_ = localRotation_;
    rotationStamp_ = worldStamp_;
  }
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
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

}  // namespace engine
