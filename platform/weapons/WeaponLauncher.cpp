/*
 * Fires the current launcher on request and keeps per-launcher rounds and timing in `states_`,
 * which runs parallel to `launchers` by index. `Launch` gets an up-to-date state, tests it against
 * the runtime clock, sends out a ray or a projectile, then books the next shot and, on the last
 * round, the reload. No timer runs: a reload is only a due time, settled when `currentState` next
 * looks, while the const getters work out the same answer without writing.
 */
#include "platform/weapons/WeaponLauncher.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Physics.h"
#include "platform/weapons/DamagePack.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Projectile.h"

namespace platform {

namespace {
// Shots due at the same instant as the interval's end fire, despite float sums of frame steps.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Run-time members left out of this list (`states_`, `launches_`, the parsed input, the warning
// flags) take their defaults, which gives the copy full magazines. A new configuration field has
// to be listed here or copies lose it.
WeaponLauncher::WeaponLauncher(const WeaponLauncher& other)
    : engine::Behaviour(other),
      launchers(other.launchers),
      current(other.current),
      muzzle(other.muzzle),
      owner(other.owner),
      aimTarget(other.aimTarget),
      fireInput(other.fireInput),
      shotSound(other.shotSound),
      audioSource(other.audioSource),
      source_(other.attached() ? &other.gameObject() : nullptr) {}

void WeaponLauncher::onCreate() {
  repointTemplates();
  source_.reset();
}

void WeaponLauncher::repointTemplates() {
  const engine::GameObject* source = source_.get();
  if (!source || source == &gameObject()) return;
  // The clone's root (top level) and the original it was copied from, the same steps up.
  engine::GameObject* root = &gameObject();
  const engine::GameObject* sourceRoot = source;
  // Both chains climb in step; if the original's runs out first, the hierarchies do not line up
  // and the templates stay as they are.
  while (root->parent()) {
    root = root->parent();
    sourceRoot = sourceRoot->parent();
    if (!sourceRoot) return;
  }
  for (Launcher& l : launchers) {
    const engine::GameObject* original = l.projectile.get();
    if (!original || original == sourceRoot || !sourceRoot->isSelfOrDescendant(original)) continue;
    // Sibling indices are gathered from the template upward and replayed from the root down: a
    // template that is child 2 of the root's child 1 gives {2, 1}, read backwards as 1, then 2.
    std::vector<std::size_t> steps;
    for (const engine::GameObject* o = original; o != sourceRoot; o = o->parent())
      steps.push_back(o->siblingIndex());
    engine::GameObject* copy = root;
    for (auto it = steps.rbegin(); copy && it != steps.rend(); ++it)
      copy = *it < copy->childCount() ? copy->child(*it) : nullptr;
    // The name check catches a clone whose children no longer sit at the same indices; the old
    // reference then stays.
    if (copy && copy->name() == original->name()) l.projectile = copy;
  }
}

engine::GameObject& WeaponLauncher::shooter() const {
  return owner ? *owner : gameObject();
}

void WeaponLauncher::refresh(std::size_t index, State& s) const {
  const Launcher& l = launchers[index];
  // The magazine is filled on first use, so `ammo` set after creation still counts; the far-past
  // time lets the first shot go at once.
  if (s.fresh) {
    s.fresh = false;
    s.rounds = l.ammo;
    s.nextShot = -1e300;
  }
  if (s.reloading && attached() && runtime().time() + kTimeSlack >= s.reloadDone) {
    s.reloading = false;
    s.rounds = l.ammo;
  }
}

WeaponLauncher::State* WeaponLauncher::currentState() {
  if (states_.size() != launchers.size()) states_.resize(launchers.size());
  if (current < 0 || current >= launcherCount()) return nullptr;
  State& s = states_[static_cast<std::size_t>(current)];
  refresh(static_cast<std::size_t>(current), s);
  return &s;
}

const WeaponLauncher::State* WeaponLauncher::currentStateConst() const {
  if (current < 0 || current >= launcherCount()) return nullptr;
  if (static_cast<std::size_t>(current) >= states_.size()) return nullptr;
  return &states_[static_cast<std::size_t>(current)];
}

int WeaponLauncher::ammoLeft() const {
  if (current < 0 || current >= launcherCount()) return -1;
  const Launcher& l = launchers[static_cast<std::size_t>(current)];
  if (l.ammo <= 0) return -1;
  const State* s = currentStateConst();
  if (!s || s->fresh) return l.ammo;
  // A due reload counts as done here although `rounds` is not yet written: with `ammo` 30,
  // `reloadDone` 12 and time 12.5 this gives 30 while the state still holds 0.
  if (s->reloading && attached() && runtime().time() + kTimeSlack >= s->reloadDone) return l.ammo;
  return s->rounds;
}

bool WeaponLauncher::reloading() const {
  const State* s = currentStateConst();
  if (!s || !s->reloading) return false;
  return !(attached() && runtime().time() + kTimeSlack >= s->reloadDone);
}

bool WeaponLauncher::Launch() {
  if (!attached()) return false;
  if (launchers.empty()) {
    if (!warnedEmpty_) engine::log("WeaponLauncher: " + gameObject().name() + " has no launchers");
    warnedEmpty_ = true;
    return false;
  }
  State* s = currentState();
  if (!s) {
    if (!warnedEmpty_)
      engine::log("WeaponLauncher: " + gameObject().name() + " current launcher " +
                  std::to_string(current) + " is out of range");
    warnedEmpty_ = true;
    return false;
  }
  const Launcher& l = launchers[static_cast<std::size_t>(current)];
  double now = runtime().time();
  // With a shot at 2.0 and an interval of 0.1, a clock of 2.0999995 still fires, as the slack
  // lifts it past 2.1.
  if (s->reloading || now + kTimeSlack < s->nextShot) return false;
  bool unlimited = l.ammo <= 0;
  if (!unlimited && s->rounds <= 0) {
    // A magazine emptied by a change of `ammo` at run time: reload it.
    s->reloading = true;
    s->reloadDone = now + l.reloadTime;
    return false;
  }

  engine::GameObject& from = muzzle ? *muzzle : gameObject();
  engine::Vec3 origin = from.transform().position();
  engine::Vec3 dir = from.transform().forward();
  if (aimTarget) {
    engine::Vec3 toTarget = (aimTarget->transform().position() - origin).normalized();
    if (toTarget.lengthSquared() > 0) dir = toTarget;
  }
  if (l.isRay)
    fireRay(l, origin, dir);
  else
    fireProjectile(l, from, dir);

  ++launches_;
  playShot();
  // The interval and the reload both count from this shot, so with a reload of 0.2 and an interval
  // of 0.5 the next shot still waits 0.5.
  s->nextShot = now + l.fireInterval;
  if (!unlimited && --s->rounds <= 0) {
    s->reloading = true;
    s->reloadDone = now + l.reloadTime;
  }
  return true;
}

void WeaponLauncher::fireProjectile(const Launcher& l, engine::GameObject& from, engine::Vec3 dir) {
  if (!l.projectile) {
    if (!warnedTemplate_)
      engine::log("WeaponLauncher: " + gameObject().name() + " launcher " +
                  std::to_string(current) + " has no projectile template");
    warnedTemplate_ = true;
    return;
  }
  engine::Quat rotation = aimTarget ? engine::Quat::lookRotation(dir, from.transform().up())
                                    : from.transform().rotation();
  engine::GameObject* shot =
      ObjectPool::spawnOrClone(*l.projectile, from.transform().position(), rotation);
  if (!shot) return;
  auto* p = shot->getComponent<Projectile>();
  if (!p) {
    if (!warnedTemplate_)
      engine::log("WeaponLauncher: projectile template " + l.projectile->name() +
                  " has no Projectile");
    warnedTemplate_ = true;
    return;
  }
  // Written on every shot because a pooled projectile may still carry the values of its last one.
  p->damage = l.damage;
  p->owner = &shooter();
  p->speed = l.speed;
  p->range = l.range;
}

void WeaponLauncher::fireRay(const Launcher& l, engine::Vec3 origin, engine::Vec3 dir) {
  DamagePack pack{l.damage, &shooter()};
  engine::Vec3 hit;
  // The owner and the weapon's own object are both passed through, which matters when the weapon
  // is not a child of its owner.
  Projectile::strike(origin, dir, l.range, &shooter(), &gameObject(), pack,
                     engine::Physics::kDefaultRaycastLayers, hit);
}

void WeaponLauncher::playShot() {
  engine::AudioSource::playEffect(shotSound.get(), audioSource, gameObject(), "WeaponLauncher",
                                  &warnedSilent_);
}

void WeaponLauncher::Switch() {
  int count = launcherCount();
  if (count == 0) return;
  // With three launchers 0, 1, 2 go to 1, 2, 0; an index out of range, such as -1 or 7, also goes
  // to 0.
  current = current < 0 || current >= count - 1 ? 0 : current + 1;
}

void WeaponLauncher::NextLauncher() {
  Switch();
}

bool WeaponLauncher::fireInputHeld() {
  // The key name is looked up again only when `fireInput` changes; a name that is no key leaves
  // `None`, and the button and touch tests still apply.
  if (fireInput != parsedInput_) {
    parsedInput_ = fireInput;
    inputKey_ = engine::keyFromName(fireInput).value_or(engine::Key::None);
  }
  const engine::Input& in = runtime().input();
  if (in.getButton(fireInput) || in.touchHeld(fireInput)) return true;
  return inputKey_ != engine::Key::None && in.getKey(inputKey_);
}

void WeaponLauncher::onFrame() {
  if (fireInput.empty()) return;
  if (fireInputHeld()) Launch();
}

void WeaponLauncher::registerType(engine::TypeBuilder<WeaponLauncher>& t) {
  t.field("launchers", &WeaponLauncher::launchers);
  t.field("current", &WeaponLauncher::current);
  t.field("muzzle", &WeaponLauncher::muzzle);
  t.field("owner", &WeaponLauncher::owner);
  t.field("aimTarget", &WeaponLauncher::aimTarget);
  t.field("fireInput", &WeaponLauncher::fireInput);
  t.field("shotSound", &WeaponLauncher::shotSound);
  t.field("audioSource", &WeaponLauncher::audioSource);
  t.readOnly("launcherCount", &WeaponLauncher::launcherCount);
  t.readOnly("launches", &WeaponLauncher::launches);
  t.readOnly("ammoLeft", &WeaponLauncher::ammoLeft);
  t.readOnly("reloading", &WeaponLauncher::reloading);
  t.operation("Launch", &WeaponLauncher::Launch);
  t.operation("Switch", &WeaponLauncher::Switch);
  t.operation("NextLauncher", &WeaponLauncher::NextLauncher);
}

}  // namespace platform
