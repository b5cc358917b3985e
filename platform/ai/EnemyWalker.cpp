/*
 * Drives one enemy per frame in three steps: keep or find a target, turn and step toward it, then
 * fire when it is near. The target and the search timer live in run_ from frame to frame. Movement
 * is skipped when the transform stamps show that an earlier frame with the same inputs changed
 * nothing, yet the firing step still runs, on the gap remembered from that frame.
 */
#include "platform/ai/EnemyWalker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Runtime.h"

namespace platform {

engine::GameObject* EnemyWalker::findTarget() {
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  engine::Vec3 here = transform().position();
  // One pointer captured: the callable fits std::function's inline storage.
  struct Search {
    EnemyWalker* self;
    engine::Vec3 here;
    engine::GameObject** best;
    float* bestDistance;
  } search{this, here, &best, &bestDistance};
  runtime().forEachObject([s = &search](engine::GameObject& o) {
    if (!o.activeInHierarchy() || o.isDestroying() || !o.compareTag(s->self->targetTag)) return;
    if (&o == &s->self->gameObject()) return;
    // Squared distances sort like real ones and spare a root per object; on a tie the object
    // visited first stays.
    float d = (o.transform().position() - s->here).lengthSquared();
    if (d < *s->bestDistance) {
      *s->bestDistance = d;
      *s->best = &o;
    }
  });
  return best;
}

void EnemyWalker::onFrame() {
  engine::GameObject* t = run_->target.get();
  if (!t || !t->activeInHierarchy() || t->isDestroying()) {
    run_->target.reset();
    double now = runtime().time();
    if (now < run_->nextSearch) return;
    // Set before the search, so a failed one waits too: after a search at 10.0 s the next comes at
    // 10.25 s or later.
    run_->nextSearch = now + kSearchInterval;
    t = findTarget();
    if (!t) return;
    run_->target = t;
  }

  engine::Transform& tr = transform();
  const engine::Transform& aim = t->transform();
  Running::Still& still = run_->still;
  float gap;
  if (still.target == t && still.own == tr.worldStamp() && still.there == aim.worldStamp() &&
      still.stopDistance == stopDistance &&
      (still.anyStep || (still.delta == runtime().delta() && still.speed == speed &&
                         still.turnSpeed == turnSpeed))) {
    // Neither moved since a frame that changed nothing: this one would change nothing either.
    gap = still.gap;
  } else {
    engine::Vec3 here = tr.position();
    engine::Vec3 there = aim.position();
    engine::Vec3 flat{there.x - here.x, 0, there.z - here.z};
    float ground = flat.length();
    float dt = runtime().delta();
    const std::uint64_t before = tr.worldStamp();

    bool idle = true;
    if (ground > 1e-4f) {
      engine::Vec3 f = tr.forward();
      float current = std::atan2(f.x, f.z) * engine::kRadToDeg;
      float wanted = std::atan2(flat.x, flat.z) * engine::kRadToDeg;
      // Wraps the difference to the short way round: from 170 to -170 degrees is -340, which
      // becomes a turn of 20.
      float diff = std::remainder(wanted - current, 360.0f);
      if (std::abs(diff) < kFacingDegrees) diff = 0;
      float turn = turnSpeed > 0 ? std::clamp(diff, -turnSpeed * dt, turnSpeed * dt) : diff;
      if (turn != 0) tr.rotate(engine::Vec3::up(), turn, engine::Space::World);

      // Ends the step at the stop distance: with 3.05 m of ground, a stop of 3 m and 0.06 m
      // possible this frame, it walks 0.05 m. Closer than that the value is negative and the enemy
      // does not back away.
      float walk = std::min(speed * dt, ground - stopDistance);
      if (walk > 0) tr.setPosition(here + flat * (walk / ground));
      // Facing it exactly and close enough: no turn and no step at any frame length.
      idle = diff == 0 && ground - stopDistance <= 0;
    }
    // Measured after the step and with height included, unlike ground: a target 3 m away and 4 m
    // up has a gap of 5 m.
    gap = distance(tr.position(), there);
    if (idle || tr.worldStamp() == before)
      still = {t, tr.worldStamp(), aim.worldStamp(), stopDistance, gap, idle, dt, speed, turnSpeed};
    else
      still.target = nullptr;
  }

  if (gap <= attackRange) {
    if (!weapon && !run_->lookedForOwnWeapon) {
      run_->ownWeapon = gameObject().getComponent<WeaponLauncher>();
      run_->lookedForOwnWeapon = true;
    }
    WeaponLauncher* w = weapon ? weapon.get() : run_->ownWeapon.get();
    if (w) {
      if (w->aimTarget.get() != t) w->aimTarget = t;  // spares the handle's count when unchanged
      w->Launch();
    }
  }
}

void EnemyWalker::registerType(engine::TypeBuilder<EnemyWalker>& t) {
  t.field("speed", &EnemyWalker::speed);
  t.field("turnSpeed", &EnemyWalker::turnSpeed);
  t.field("stopDistance", &EnemyWalker::stopDistance);
  t.field("attackRange", &EnemyWalker::attackRange);
  t.field("targetTag", &EnemyWalker::targetTag);
  t.field("weapon", &EnemyWalker::weapon);
  t.readOnly("target", &EnemyWalker::target);
}

}  // namespace platform
