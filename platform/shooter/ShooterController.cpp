/*
 * Turns held input into movement each frame and turns hits into lost health and, at the end, one
 * death report. Both damage entry points meet in `hurt`, which calls `die` once health runs out;
 * `dead` then stops further hits and movement. Crouching saves the model's scale and the capsule's
 * shape in `standing_`, and standing up puts them back, so the two must stay paired. The sprint
 * and crouch flags affect walking only through `currentSpeed`.
 */
#include "platform/shooter/ShooterController.h"

#include <algorithm>
#include <string_view>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/CapsuleCollider.h"

namespace platform {

namespace {
// Gives 1 or 0 so that opposite directions can be subtracted: W and S held together make 1 - 1 =
// 0. `Key::None` as `alt` means there is no second key.
float held(const engine::Input& in, engine::Key key, engine::Key alt, std::string_view name) {
  bool on = in.getKey(key) || (alt != engine::Key::None && in.getKey(alt)) || in.getButton(name) ||
            in.touchHeld(name);
  return on ? 1.0f : 0.0f;
}
}  // namespace

void ShooterController::die() {
  if (dead) return;
  // Set before the report, so a listener that calls `die` or deals damage again returns at the
  // guard instead of reporting twice.
  dead = true;
  ShooterHud* display = hud.get();
  if (!display && attached()) display = runtime().findObjectOfType<ShooterHud>();
  if (!display) {
    engine::log("ShooterController: died with no ShooterHud to report to");
    return;
  }
  display->reportDead();
}

// The sound comes before the death check, so the fatal hit is heard too. Health is not floored at
// zero: 10 points hit for 25 leave -15.
void ShooterController::hurt(int damage) {
  if (dead) return;
  health -= static_cast<float>(damage);
  if (attached())
    engine::AudioSource::playEffect(hitSound.get(), audioSource, gameObject(), "ShooterController");
  if (health <= 0) die();
}

void ShooterController::StartSprint() {
  sprinting = true;
}

void ShooterController::StopSprint() {
  sprinting = false;
}

void ShooterController::ToggleCrouch() {
  if (crouching)
    standUp();
  else
    crouch();
}

void ShooterController::crouch() {
  if (crouching || !attached()) return;
  crouching = true;
  // The limits keep a configured 0 from flattening the body and a value above 1 from making it
  // taller.
  const float share = std::clamp(crouchHeight, 0.1f, 1.0f);
  standing_ = {};
  if (engine::GameObject* body = model.get()) {
    engine::Transform& tr = body->transform();
    standing_.modelScale = tr.localScale();
    standing_.hasModel = true;
    engine::Vec3 low = standing_.modelScale;
    low.y *= share;
    tr.setLocalScale(low);
  }
  if (auto* capsule = gameObject().getComponent<engine::CapsuleCollider>()) {
    standing_.capsuleHeight = capsule->height();
    standing_.capsuleCenter = capsule->center();
    standing_.hasCapsule = true;
    // A capsule is never shorter than its two end caps.
    capsule->setHeight(std::max(capsule->height() * share, 2 * capsule->radius()));
    // Scaling the centre with the height keeps the bottom in place: height 2 with centre y 1
    // becomes 1.2 and 0.6 at share 0.6, both with their bottom at 0.
    engine::Vec3 c = standing_.capsuleCenter;
    c.y *= share;
    capsule->setCenter(c);
  }
}

void ShooterController::standUp() {
  if (!crouching) return;
  crouching = false;
  // The saved values are restored rather than divided back. The `has` flags skip a model or
  // capsule that was absent when crouching began, which would otherwise get defaults such as
  // height 0.
  if (engine::GameObject* body = model.get(); body && standing_.hasModel)
    body->transform().setLocalScale(standing_.modelScale);
  if (auto* capsule = gameObject().getComponent<engine::CapsuleCollider>();
      capsule && standing_.hasCapsule) {
    capsule->setHeight(standing_.capsuleHeight);
    capsule->setCenter(standing_.capsuleCenter);
  }
  standing_ = {};
}

// With the defaults, sprinting while crouched gives 5 * 1.8 * 0.5 = 4.5.
float ShooterController::currentSpeed() const {
  float v = speed;
  if (sprinting) v *= sprintMultiplier;
  if (crouching) v *= crouchSpeedMultiplier;
  return v;
}

void ShooterController::onDisable() {
  StopSprint();
  standUp();
}

void ShooterController::ApplyDamage(const DamagePack& pack) {
  hurt(pack.Damage);
}

void ShooterController::TakeDamage(const ShooterDamage& damage) {
  hurt(damage.damageValue);
}

void ShooterController::onFrame() {
  if (dead) return;
  const engine::Input& in = runtime().input();
  using engine::Key;
  float forward = held(in, Key::W, Key::UpArrow, "Forward") -
                  held(in, Key::S, Key::DownArrow, "Back") + moveAxis.y;
  float right = held(in, Key::D, Key::RightArrow, "Right") -
                held(in, Key::A, Key::LeftArrow, "Left") + moveAxis.x;
  float turn =
      held(in, Key::E, Key::None, "TurnRight") - held(in, Key::Q, Key::None, "TurnLeft") + turnAxis;
  forward = std::clamp(forward, -1.0f, 1.0f);
  right = std::clamp(right, -1.0f, 1.0f);
  turn = std::clamp(turn, -1.0f, 1.0f);

  float dt = runtime().delta();
  engine::Transform& tr = transform();
  // Turning comes before the facing is read below, so this frame's step already follows the new
  // heading.
  if (turn != 0) tr.rotate(engine::Vec3::up(), turn * turnSpeed * dt, engine::Space::World);
  if (forward == 0 && right == 0) return;

  // Facing flattened onto the ground, so a tilted character still walks level.
  engine::Vec3 f = tr.forward();
  f.y = 0;
  f = f.normalized();
  // Facing straight up or down leaves no ground direction, so no step is taken.
  if (f.lengthSquared() == 0) return;
  // For f = (0, 0, 1) this gives (1, 0, 0), the character's right.
  engine::Vec3 r = cross(engine::Vec3::up(), f);
  engine::Vec3 move = f * forward + r * right;
  // Forward and right both at 1 have squared length 2 and are shortened to 1; a half-pushed stick
  // stays shorter and walks slower.
  if (move.lengthSquared() > 1) move = move.normalized();
  tr.setPosition(tr.position() + move * (currentSpeed() * dt));
}

void ShooterController::registerType(engine::TypeBuilder<ShooterController>& t) {
  t.field("health", &ShooterController::health);
  t.field("dead", &ShooterController::dead);
  t.field("hud", &ShooterController::hud);
  t.field("speed", &ShooterController::speed);
  t.field("turnSpeed", &ShooterController::turnSpeed);
  t.field("moveAxis", &ShooterController::moveAxis);
  t.field("turnAxis", &ShooterController::turnAxis);
  t.field("hitSound", &ShooterController::hitSound);
  t.field("audioSource", &ShooterController::audioSource);
  t.field("sprinting", &ShooterController::sprinting);
  t.field("sprintMultiplier", &ShooterController::sprintMultiplier);
  t.field("crouching", &ShooterController::crouching);
  t.field("crouchHeight", &ShooterController::crouchHeight);
  t.field("crouchSpeedMultiplier", &ShooterController::crouchSpeedMultiplier);
  t.field("model", &ShooterController::model);
  t.readOnly("currentSpeed", &ShooterController::currentSpeed);
  t.operation("die", &ShooterController::die);
  t.operation("ApplyDamage", &ShooterController::ApplyDamage);
  t.operation("TakeDamage", &ShooterController::TakeDamage);
  t.operation("StartSprint", &ShooterController::StartSprint);
  t.operation("StopSprint", &ShooterController::StopSprint);
  t.operation("ToggleCrouch", &ShooterController::ToggleCrouch);
}

}  // namespace platform
