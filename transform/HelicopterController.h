#pragma once
// The flight controller of a helicopter or drone. Its `ControlPanel` hands it the held flight
// keys each physics tick (`OnKeyPressed`): the engine keys raise and lower `EngineForce`, the
// stick and yaw keys move the stick `hMove` while airborne. Each physics tick it then applies,
// in this order, the lift (engine force x mass along the body's up, falling linearly to nothing
// at `EffectiveHeight`), the yaw torque and forward thrust, the tilt (pitch and roll set from the
// smoothed stick; physics keeps the yaw), and points the minimap at its object. Writing
// `EngineForce` spins the rotors, sets the engine sound's pitch and the readout's text.
//
// Chosen semantics: the craft is on the ground while it touches anything; it counts its
// contacts and is airborne only when the last one ends (so brushing a wall while standing does
// not free the stick). It starts on the ground and 5 units above where it was placed. Unset
// references (panel, body, rotors, sound) are skipped, each logged once. The minimap line
// "player in map" is logged when the minimap is pointed at this craft, not again while it stays.

#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "platform/minimap/Minimap.h"
#include "transform/ControlPanel.h"
#include "transform/HeliRotorController.h"
#include "transform/PressedKeyCode.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Flight controller of a helicopter or drone.
class HelicopterController : public engine::Behaviour {
 public:
  /// Registers the fields, `EngineForce`, `_instance` and `OnKeyPressed`.
  static void registerType(engine::TypeBuilder<HelicopterController>& t);
  HelicopterController() = default;
  /// Copies references and tuning; the copy starts on the ground with no contacts.
  HelicopterController(const HelicopterController& other) = default;

  /// The helicopter that started last.
  static inline engine::Handle<HelicopterController> _instance;

  /// The craft has a second rotor pair.
  bool isDrone = false;
  /// Engine sound; its pitch follows the engine force.
  engine::Handle<engine::AudioSource> HelicopterSound;
  /// Key source.
  engine::Handle<game::ControlPanel> ControlPanel;
  /// The body that receives the forces and the tilt.
  engine::Handle<engine::Rigidbody> HelicopterModel;
  /// Main rotor.
  engine::Handle<HeliRotorController> MainRotorController;
  /// Tail rotor.
  engine::Handle<HeliRotorController> SubRotorController;
  /// Second main rotor (drones only).
  engine::Handle<HeliRotorController> MainRotorController1;
  /// Second tail rotor (drones only).
  engine::Handle<HeliRotorController> SubRotorController1;
  /// Yaw responsiveness.
  float TurnForce = 3;
  /// Forward thrust per unit of forward stick and unit of mass.
  float ForwardForce = 10;
  /// Pitch at full forward stick, degrees.
  float ForwardTiltForce = 20;
  /// Roll at full side stick, degrees.
  float TurnTiltForce = 30;
  /// Height at which the lift has fallen to zero, world units.
  float EffectiveHeight = 100;
  /// Side-stick yaw factor.
  float turnTiltForcePercent = 1.5f;
  /// Yaw-key torque factor.
  float turnForcePercent = 1.3f;
  /// Stick deflections (x side, y forward), each within -1..1.
  engine::Vec2 hMove;
  /// Smoothed tilt (x roll, y pitch), degrees.
  engine::Vec2 hTilt;
  /// Smoothed yaw input.
  float hTurn = 0;
  /// The craft is touching something.
  bool IsOnGround = true;

  /// The engine force.
  float EngineForce() const { return _engineForce; }
  /// Sets the engine force: rotor speeds, engine pitch and readout follow.
  void setEngineForce(float value);
  /// One tick's held keys (see the class comment).
  void OnKeyPressed(const std::vector<PressedKeyCode>& keys);
  /// Contacts now touching the craft.
  int contacts() const { return *contacts_; }

  /// The lift along the body's up at `height` for the current engine force, per unit of mass.
  float liftPerMass(float height) const;

 protected:
  void onFirstFrame() override;
  void onDestroy() override;
  void onPhysicsTick() override;
  void onCollisionEnter(const engine::Collision& contact) override;
  void onCollisionExit(const engine::Collision& contact) override;

 private:
  /// The body, or null after logging once.
  engine::Rigidbody* body();
  void setRotor(engine::Handle<HeliRotorController> HelicopterController::*rotor, float speed);
  void lift(engine::Rigidbody& body);
  void move(engine::Rigidbody& body, float dt);
  void tilt(engine::Rigidbody& body, float dt);
  void followOnMinimap();

  float _engineForce = 0;
  engine::NotCopied<int> contacts_;
  engine::NotCopied<engine::Handle<platform::Minimap>> minimap_;
  SceneSteps steps_{"HelicopterController"};
};

}  // namespace game
