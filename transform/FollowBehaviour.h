#pragma once
// The chasing drone. Once a collider tagged "Drone" has entered its trigger (it is in range; that
// is never undone) it pushes its rigid body toward `goTarget` every frame with a continuous force
// of `followSpeed`, runs its two main rotors at `value` x 80 and its two tail rotors at `value` x
// 40 degrees per second (the spinners clamp to 3000), and asks its gun to fire (the gun keeps its
// own interval, rounds and reload). Out of range it does nothing.
//
// Chosen semantics: `rAgent` left unset is taken from the drone's own object when it is created.
// Unset references are skipped, each logged once.

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/WeaponLauncher.h"
#include "transform/HeliRotorController.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Chasing drone.
class FollowBehaviour : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<FollowBehaviour>& t);
  FollowBehaviour() = default;
  /// Copies references and tuning (and whether it is in range).
  FollowBehaviour(const FollowBehaviour& other) = default;

  /// What the drone chases.
  engine::Handle<engine::GameObject> goTarget;
  /// The drone's own rigid body.
  engine::Handle<engine::Rigidbody> rAgent;
  /// Magnitude of the chasing force.
  int followSpeed = 1;
  /// First main rotor.
  engine::Handle<HeliRotorController> MainRotorController;
  /// First tail rotor.
  engine::Handle<HeliRotorController> SubRotorController;
  /// Second main rotor.
  engine::Handle<HeliRotorController> MainRotorController1;
  /// Second tail rotor.
  engine::Handle<HeliRotorController> SubRotorController1;
  /// Rotor speed factor.
  int value = 100;
  /// Set once the drone is in range; never cleared.
  bool isInRange = false;
  /// The drone's gun.
  engine::Handle<platform::WeaponLauncher> weapon;

 protected:
  void onCreate() override;
  void onFrame() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  void spin(engine::Handle<HeliRotorController> FollowBehaviour::*rotor, float speed);
  SceneSteps steps_{"FollowBehaviour"};
};

}  // namespace game
