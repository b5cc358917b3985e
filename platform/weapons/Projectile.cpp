#include "platform/weapons/Projectile.h"

#include <algorithm>
#include <any>
#include <functional>

#include "engine/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/shooter/DamageReceiver.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

namespace {
// How far past a skipped collider's surface the next cast starts, and how many colliders of the
// owner a single cast may pass through before it gives up.
constexpr float kSkip = 0.01f;
constexpr int kMaxSkips = 16;
// Each tick's cast starts this far behind the projectile: a ray that starts on or inside a
// surface does not see it, so a segment ending exactly on a surface would let the next one
// pass through.
constexpr float kOverlap = 0.05f;

bool skipped(const engine::GameObject* ignore, const engine::GameObject& hit) {
  return ignore && ignore->isSelfOrDescendant(&hit);
}

/// The physics world ray casts answer from (that of the current runtime), or null: what
/// `PhysicsWorld::of` reads, read here without a call, as a shot asks for it every tick.
engine::PhysicsWorld* currentWorld() {
  engine::Runtime* rt = engine::Runtime::current();
  engine::PhysicsStepper* stepper = rt ? rt->physics() : nullptr;
  return stepper ? stepper->asPhysicsWorld() : nullptr;
}

/// The first collider along the ray in `world` that is neither `ignore()`'s (nor its children's)
/// nor `self`'s. `ignore` is asked only when something is hit, so a miss reads nothing but the
/// ray.
template <class Ignore>
bool firstHit(engine::PhysicsWorld& world, engine::Vec3 origin, engine::Vec3 direction,
              float maxDistance, const Ignore& ignore, const engine::GameObject* self,
              int layerMask, engine::RaycastHit& hit) {
  float remaining = maxDistance;
  for (int i = 0; i <= kMaxSkips && remaining > 0; ++i) {
    if (!world.raycastDirect(origin, direction, remaining, hit, layerMask, false)) return false;
    if (!hit.collider) return false;
    const engine::GameObject& target = hit.collider->gameObject();
    if (skipped(ignore(), target) || skipped(self, target)) {
      origin = hit.point + direction * kSkip;
      remaining -= hit.distance + kSkip;
      continue;
    }
    return true;
  }
  return false;
}

/// Hands the hit to what was hit.
void deliver(engine::Runtime& rt, const engine::RaycastHit& hit, const DamagePack& pack) {
  engine::GameObject& target = hit.collider->gameObject();
  // A damage receiver (a destructible prop) takes the hit itself; everything else hears
  // "ApplyDamage".
  if (DamageReceiver* receiver = DamageReceiver::on(target)) {
    receiver->TakeDamage(ShooterDamage{pack.Damage, pack.Owner, hit.point});
    return;
  }
  // The record is lent, not copied: a copy would not fit the payload's own storage.
  const std::any payload = std::cref(pack);
  int received = rt.sendMessage(target, "ApplyDamage", &payload);
  // A body's child collider: the body's object is what takes damage when the part does not.
  engine::Rigidbody* body = hit.collider->attachedRigidbody();
  if (received == 0 && body && &body->gameObject() != &target)
    rt.sendMessage(body->gameObject(), "ApplyDamage", &payload);
}
}  // namespace

bool Projectile::strike(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                        const engine::GameObject* ignore, const engine::GameObject* self,
                        const DamagePack& pack, int layerMask, engine::Vec3& hitPoint) {
  engine::Runtime* rt = engine::Runtime::current();
  if (!rt || maxDistance <= 0) return false;
  engine::PhysicsWorld* world = engine::PhysicsWorld::of(*rt);
  engine::RaycastHit hit;
  if (!world || !firstHit(
                    *world, origin, direction, maxDistance, [ignore] { return ignore; }, self,
                    layerMask, hit))
    return false;
  hitPoint = hit.point;
  deliver(*rt, hit, pack);
  return true;
}

void Projectile::onEnable() {
  run_->travelled = 0;
  run_->age = 0;
  run_->done = false;
  run_->stamp = 0;
}

void Projectile::onPhysicsTick() {
  if (run_->done) return;
  // Looked up first, so that little is held across the lookup.
  engine::PhysicsWorld* const world = currentWorld();
  // Called in the physics tick only, whose step is fixed.
  const float dt = engine::Runtime::kFixedDelta;
  float step = std::max(0.0f, std::min(speed * dt, range - run_->travelled));
  engine::Transform& tr = gameObject().transform();
  // Read before the cast, so that the object's parent link is at hand when the shot moves.
  const bool topLevel = gameObject().parent() == nullptr;
  // A shot keeps its heading: its direction is worked out again only when it is turned, and
  // where it stands is read again only when something else moved it.
  if (tr.worldStamp() != run_->stamp) {
    if (const engine::Quat heading = tr.rotation(); !(heading == run_->heading)) {
      run_->heading = heading;
      run_->direction = heading * engine::Vec3::forward();
    }
    run_->at = tr.position();
  }
  const engine::Vec3 dir = run_->direction;
  const engine::Vec3 at = run_->at;
  const float back = std::min(kOverlap, run_->travelled);
  // The damage record is made only for a hit; a miss costs the ray alone.
  engine::RaycastHit hit;
  // A hit means a physics world was found through the current runtime.
  if (world && step > 0 &&
      firstHit(
          *world, at - dir * back, dir, step + back, [this] { return owner.get(); }, &gameObject(),
          layerMask, hit)) {
    deliver(*engine::Runtime::current(), hit, DamagePack{damage, owner});
    tr.setPosition(hit.point);
    finish();
    return;
  }
  tr.setPosition(at + dir * step);
  // At the top of the hierarchy the world position is the local one, kept as it is; under a
  // parent it is worked out again from the parent chain.
  run_->at = topLevel ? tr.localPosition() : tr.position();
  run_->stamp = tr.worldStamp();
  run_->travelled += step;
  run_->age += dt;
  if (run_->travelled >= range - 1e-4f || (lifetime > 0 && run_->age >= lifetime)) finish();
}

void Projectile::finish() {
  run_->done = true;
  ObjectPool::release(gameObject());
}

void Projectile::registerType(engine::TypeBuilder<Projectile>& t) {
  t.field("damage", &Projectile::damage);
  t.field("owner", &Projectile::owner);
  t.field("speed", &Projectile::speed);
  t.field("range", &Projectile::range);
  t.field("lifetime", &Projectile::lifetime);
  t.field("layerMask", &Projectile::layerMask);
  t.readOnly("travelled", &Projectile::travelled);
}

}  // namespace platform
