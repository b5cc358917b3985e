/*
 * Adds up damage on a prop and, once it reaches `health`, swaps the prop for a copy of its broken
 * template. `AddDamage` is the entry and calls `breakApart` at most once, guarded by the `broken`
 * flag. The break spawns the copy, restores its pieces, gives it a lifetime, pushes each body
 * outward and finally deactivates the prop.
 */
#include "platform/destructibles/Destructible.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "platform/effects/EffectLifetime.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

namespace {
// Share of the push that points up, so pieces lift off the ground instead of sliding.
constexpr float kLift = 0.5f;

/// Puts the copy's direct children back where the template has them (a pooled copy's pieces have
/// flown) and stills their bodies.
void resetPieces(engine::GameObject& copy, const engine::GameObject& original) {
  // The smaller count keeps the index valid in both objects when the copy and the template differ
  // in children.
  const std::size_t n = std::min(copy.childCount(), original.childCount());
  for (std::size_t i = 0; i < n; ++i) {
    engine::GameObject& piece = *copy.child(i);
    const engine::Transform& from = original.child(i)->transform();
    piece.transform().setLocalPosition(from.localPosition());
    piece.transform().setLocalRotation(from.localRotation());
    if (auto* body = piece.getComponent<engine::Rigidbody>()) {
      // The body gets the world pose, read after the local placement above is restored; its old
      // velocities would otherwise carry over into the new break.
      body->setPosition(piece.transform().position());
      body->setRotation(piece.transform().rotation());
      body->setVelocity({});
      body->setAngularVelocity({});
    }
  }
}
}  // namespace

// Damage beyond `health` stays in `damageTaken`: 110 taken from 100 gives -10, reported as 0.
float Destructible::healthLeft() const {
  return std::max(0.0f, health - damageTaken);
}

void Destructible::AddDamage(float amount) {
  // A NaN let into the sum would make every later comparison with `health` false, and the prop
  // could not break.
  if (state_->broken || !std::isfinite(amount) || amount <= 0) return;
  damageTaken += amount;
  if (damageTaken >= health && attached()) breakApart();
}

void Destructible::breakApart() {
  // Set first, so damage arriving while the break is under way is ignored.
  state_->broken = true;
  engine::GameObject& prop = gameObject();
  const engine::Vec3 centre = prop.transform().position();
  if (const engine::GameObject* original = brokenTemplate.get()) {
    engine::GameObject* copy =
        ObjectPool::spawnOrClone(*original, centre, prop.transform().rotation());
    if (copy) {
      resetPieces(*copy, *original);
      // A lifetime already on the copy wins over `pieceLifetime`.
      if (!copy->getComponent<EffectLifetime>())
        copy->addComponent<EffectLifetime>().seconds = pieceLifetime;
      std::vector<engine::Rigidbody*> bodies;
      copy->getComponentsInChildren(bodies);
      for (engine::Rigidbody* body : bodies) {
        // The push is levelled before the lift is added: an offset of (3, 2, 4) becomes (0.6, 0,
        // 0.8), then (0.6, 0.5, 0.8), and with `breakForce` 4 the impulse is (2.4, 2, 3.2).
        engine::Vec3 out = body->gameObject().transform().position() - centre;
        out.y = 0;
        out = out.normalized();
        out.y += kLift;
        body->addForce(out * breakForce, engine::ForceMode::Impulse);
      }
      state_->pieces = copy;
    }
  }
  // Reached without a template or a copy too, so a broken prop disappears either way.
  prop.setActive(false);
}

void Destructible::registerType(engine::TypeBuilder<Destructible>& t) {
  t.field("health", &Destructible::health);
  t.field("damageTaken", &Destructible::damageTaken);
  t.field("brokenTemplate", &Destructible::brokenTemplate);
  t.field("breakForce", &Destructible::breakForce);
  t.field("pieceLifetime", &Destructible::pieceLifetime);
  t.readOnly("broken", &Destructible::broken);
  t.readOnly("healthLeft", &Destructible::healthLeft);
  t.operation("AddDamage", &Destructible::AddDamage);
}

}  // namespace platform
