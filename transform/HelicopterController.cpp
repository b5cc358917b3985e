/*
 * Flies a craft by turning held keys into an engine force and a stick position, then turning those
 * into forces on a rigidbody. Key reports arrive through the panel subscription and change only
 * state, apart from the yaw keys, which push the body at once. The physics tick reads that state
 * and applies lift, then yaw and thrust, then tilt. Collision callbacks keep the ground flag,
 * which decides whether the stick and yaw keys count.
 */
#include "transform/HelicopterController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/minimap/Minimap.h"
#include "transform/UIGameController.h"

namespace game {

namespace {

/// a + (b - a) x t with t clamped to 0..1.
float lerp01(float a, float b, float t) {
  return engine::lerp(a, b, engine::clamp01(t));
}

// Both comparisons are false for 0, so a centred stick yields 0 and gets no recentring step.
float sign(float v) {
  return static_cast<float>((v > 0) - (v < 0));
}

}  // namespace

void HelicopterController::onFirstFrame() {
  _instance = this;
  if (game::ControlPanel* panel = ControlPanel.get()) {
    // The callback captures `this`, so the subscription must not outlive the controller;
    // `onDestroy` ends it.
    panel->subscribe(*this,
                     [this](const std::vector<PressedKeyCode>& keys) { OnKeyPressed(keys); });
  } else {
    steps_.logNotSet(*this, &HelicopterController::ControlPanel, "the craft takes no keys");
  }
  engine::Transform& self = gameObject().transform();
  const engine::Vec3 raised = self.position() + engine::Vec3::up() * 5.0f;
  engine::Rigidbody* own = HelicopterModel.get();
  // A body on this same object is moved through physics; if the body is unset or sits on another
  // object, this object's own transform is raised instead.
  if (own && &own->gameObject() == &gameObject())
    own->setPosition(raised);
  else
    self.setPosition(raised);
}

void HelicopterController::onDestroy() {
  if (game::ControlPanel* panel = ControlPanel.get()) panel->unsubscribe(*this);
}

engine::Rigidbody* HelicopterController::body() {
  if (engine::Rigidbody* b = HelicopterModel.get()) return b;
  steps_.logNotSet(*this, &HelicopterController::HelicopterModel, "the craft is not flown");
  return nullptr;
}

void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys) {
  const float dt = runtime().delta();
  // Without a key the stick drifts back to centre by the tick's time: at 0.02, a forward stick of
  // 0.5 falls to 0.48, while a held forward key replaces the drift and gives 0.52. When opposite
  // keys are both held, the later one in the list wins.
  float dy = -sign(hMove.y) * dt;
  float dx = -sign(hMove.x) * dt;
  for (PressedKeyCode key : keys) {
    switch (key) {
      // The engine keys come before the ground test, since a standing craft must be able to build
      // up lift.
      case PressedKeyCode::SpeedUpPressed:
        setEngineForce(_engineForce + 0.1f);
        continue;
      case PressedKeyCode::SpeedDownPressed:
        setEngineForce(_engineForce - 0.12f);
        // The setter takes negative values, so a force of 0.05 first becomes -0.07; the second
        // call brings the force, rotors, pitch and readout back to 0.
        if (_engineForce < 0) setEngineForce(0);
        continue;
      default:
        break;
    }
    if (IsOnGround) continue;
    switch (key) {
      case PressedKeyCode::ForwardPressed:
        dy = dt;
        break;
      case PressedKeyCode::BackPressed:
        dy = -dt;
        break;
      case PressedKeyCode::LeftPressed:
        dx = -dt;
        break;
      case PressedKeyCode::RightPressed:
        dx = dt;
        break;
      case PressedKeyCode::TurnLeftPressed:
      case PressedKeyCode::TurnRightPressed:
        if (engine::Rigidbody* b = body()) {
          const float side = key == PressedKeyCode::TurnLeftPressed ? -1.0f : 1.0f;
          // Forward or back stick weakens the yaw keys: with the default factor 1.3, the torque
          // per unit of mass is 1.3 at centre and 0.3 at full deflection.
          b->addRelativeTorque({0, side * (turnForcePercent - std::fabs(hMove.y)) * b->mass(), 0});
        }
        break;
      default:
        break;
    }
  }
  hMove.x = std::clamp(hMove.x + dx, -1.0f, 1.0f);
  hMove.y = std::clamp(hMove.y + dy, -1.0f, 1.0f);
}

// Taking the member pointer rather than the handle lets the log name the rotor field that is
// unset.
void HelicopterController::setRotor(
    engine::Handle<HeliRotorController> HelicopterController::*rotor, float speed) {
  if (HeliRotorController* r = (this->*rotor).get())
    r->setRotarSpeed(speed);
  else
    steps_.logNotSet(*this, rotor, "that rotor does not spin");
}

// A force of 10 asks for 800 and 400 degrees per second and a pitch of 0.25. The rotors cap their
// own speed, the main one from a force of 37.5, and the pitch stops at 1.2 from 48; the force
// itself has no upper limit here.
void HelicopterController::setEngineForce(float value) {
  setRotor(&HelicopterController::MainRotorController, value * 80);
  setRotor(&HelicopterController::SubRotorController, value * 40);
  if (isDrone) {
    setRotor(&HelicopterController::MainRotorController1, value * 80);
    setRotor(&HelicopterController::SubRotorController1, value * 40);
  }
  if (engine::AudioSource* sound = HelicopterSound.get())
    sound->setPitch(std::clamp(value / 40, 0.0f, 1.2f));
  else
    steps_.logNotSet(*this, &HelicopterController::HelicopterSound, "the engine is silent");
  // The readout is optional and its absence is not logged. The cast drops the fraction, so 9.9
  // shows as 9.
  if (UIGameController* readout = UIGameController::runtime.get())
    readout->show("Engine value [ " + std::to_string(static_cast<int>(value)) + " ] ");
  _engineForce = value;
}

float HelicopterController::liftPerMass(float height) const {
  // A zero or negative `EffectiveHeight` counts as being at the ceiling, which gives no lift and
  // avoids the division. With force 10 and a ceiling of 100, height 25 gives 7.5; heights below 0
  // give the full 10.
  const float h = EffectiveHeight > 0 ? engine::clamp01(height / EffectiveHeight) : 1.0f;
  return lerp01(0, _engineForce, 1 - h);
}

void HelicopterController::lift(engine::Rigidbody& b) {
  b.addRelativeForce({0, liftPerMass(b.position().y) * b.mass(), 0});
}

void HelicopterController::move(engine::Rigidbody& b, float dt) {
  // Forward stick blends in the reduced yaw: with the default 1.5, full side stick gives 1 at no
  // forward stick and 0.5 at full forward. Back stick leaves the side stick's value unchanged.
  const float turn = lerp01(hMove.x, hMove.x * (turnTiltForcePercent - std::fabs(hMove.y)),
                            std::max(0.0f, hMove.y));
  // `TurnForce` acts twice, as the size of the yaw aimed for and as the rate of approaching it, so
  // raising it makes turns both stronger and quicker.
  hTurn = lerp01(hTurn, TurnForce * turn, dt * TurnForce);
  b.addRelativeTorque({0, hTurn * b.mass(), 0});
  // Back stick gives no reverse thrust; it acts on the craft through the tilt.
  b.addRelativeForce({0, 0, std::max(0.0f, hMove.y * ForwardForce * b.mass())});
}

void HelicopterController::tilt(engine::Rigidbody& b, float dt) {
  hTilt.x = lerp01(hTilt.x, hMove.x * TurnTiltForce, dt);
  hTilt.y = lerp01(hTilt.y, hMove.y * ForwardTiltForce, dt);
  engine::Transform& t = b.gameObject().transform();
  // The yaw is read back from the transform so that setting the rotation keeps what the yaw torque
  // has turned.
  const float yaw = t.localEulerAngles().y;
  const engine::Quat local = engine::Quat::euler(hTilt.y, yaw, -hTilt.x);
  const engine::GameObject* parent = b.gameObject().parent();
  // The angles are local, so a parent's rotation is applied before the body receives them as a
  // world rotation.
  b.setRotation(parent ? parent->transform().rotation() * local : local);
}

void HelicopterController::followOnMinimap() {
  // The scene's minimap is looked up once and kept while it lives: a search every tick would
  // walk the whole scene.
  platform::Minimap* map = minimap_->get();
  // An empty handle, at the start or after the minimap is gone, leads to a new search.
  if (!map) {
    map = steps_.minimap(runtime());
    *minimap_ = map;
  }
  // Stopping when the map already follows this craft keeps the log line to actual changes of
  // target.
  if (!map || map->target.get() == &gameObject()) return;
  map->target = &gameObject();
  engine::log("player in map");
}

void HelicopterController::onPhysicsTick() {
  if (engine::Rigidbody* b = body()) {
    const float dt = runtime().delta();
    lift(*b);
    move(*b, dt);
    tilt(*b, dt);
  }
  // Runs without a body too, so a craft that cannot fly still shows on the map.
  followOnMinimap();
}

void HelicopterController::onCollisionEnter(const engine::Collision& /*contact*/) {
  ++*contacts_;
  IsOnGround = true;
}

void HelicopterController::onCollisionExit(const engine::Collision& /*contact*/) {
  // The guard keeps the count from going below 0 when an exit arrives without a counted enter.
  // Standing on the floor against a wall is 2 contacts; leaving the wall makes 1 and the craft
  // stays grounded.
  if (*contacts_ > 0) --*contacts_;
  if (*contacts_ == 0) IsOnGround = false;
}

void HelicopterController::registerType(engine::TypeBuilder<HelicopterController>& t) {
  t.staticField("_instance", &HelicopterController::_instance);
  t.published(&HelicopterController::_instance);
  t.field("isDrone", &HelicopterController::isDrone);
  t.field("HelicopterSound", &HelicopterController::HelicopterSound);
  t.field("ControlPanel", &HelicopterController::ControlPanel);
  t.field("HelicopterModel", &HelicopterController::HelicopterModel);
  t.field("MainRotorController", &HelicopterController::MainRotorController);
  t.field("SubRotorController", &HelicopterController::SubRotorController);
  t.field("MainRotorController1", &HelicopterController::MainRotorController1);
  t.field("SubRotorController1", &HelicopterController::SubRotorController1);
  t.field("TurnForce", &HelicopterController::TurnForce);
  t.field("ForwardForce", &HelicopterController::ForwardForce);
  t.field("ForwardTiltForce", &HelicopterController::ForwardTiltForce);
  t.field("TurnTiltForce", &HelicopterController::TurnTiltForce);
  t.field("EffectiveHeight", &HelicopterController::EffectiveHeight);
  t.field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent);
  t.field("turnForcePercent", &HelicopterController::turnForcePercent);
  t.field("hMove", &HelicopterController::hMove);
  t.field("hTilt", &HelicopterController::hTilt);
  t.field("hTurn", &HelicopterController::hTurn);
  t.field("IsOnGround", &HelicopterController::IsOnGround);
  // Writing either name runs the setter, so the rotors, sound and readout follow a value set
  // through reflection.
  t.property("EngineForce", &HelicopterController::EngineForce,
             &HelicopterController::setEngineForce);
  t.property("_engineForce", &HelicopterController::EngineForce,
             &HelicopterController::setEngineForce);
  t.readOnly("contacts", &HelicopterController::contacts);
  t.operation("OnKeyPressed", &HelicopterController::OnKeyPressed);
}

}  // namespace game
