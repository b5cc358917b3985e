#pragma once
// The guns of a form of the player (robot, car, spider): fires up to two weapon launchers from
// the fire inputs and makes its own object the third-person camera's and the minimap's target
// whenever it is enabled. Each frame tick runs `Fire`:
//   1. touch-controls button "Fire1" held: launch `weapon`, then `weapon1` (each when set);
//   2. touch-controls button "Fire2" held: `weapon` switches to its next launcher (`weapon1`
//      never switches), once per frame while held;
//   3. virtual button "N" pressed this frame: launch `weapon`, then `weapon1`.
// All three are tested every time, so "Fire1" held and "N" pressed launch twice in one frame.
//
// The form publishes itself in `instance` on its first frame and every time it is enabled, so
// `WeaponButton` fires the guns of the form in play after a return to an earlier form. Disabling
// gives nothing back: the form enabled next takes the camera, the minimap and `instance`.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/WeaponLauncher.h"

namespace game {

/// Fires a form's guns and points the camera and minimap at the form.
class WeaponControll : public engine::Behaviour {
 public:
  /// Registers `instance`, `weapon`, `weapon1`, `FireButton` and `Fire`.
  static void registerType(engine::TypeBuilder<WeaponControll>& t);

  WeaponControll() = default;
  /// Copies the gun references.
  WeaponControll(const WeaponControll& other) = default;

  /// The form published most recently (first frame or enabling).
  static inline engine::Handle<WeaponControll> instance;
  /// First gun set of the form; may be empty.
  engine::Handle<platform::WeaponLauncher> weapon;
  /// Second gun set; may be empty.
  engine::Handle<platform::WeaponLauncher> weapon1;

  /// Launches `weapon`, then `weapon1` (each when set).
  void FireButton();
  /// The fire step of the frame tick (also run by `WeaponButton`).
  void Fire();
  /// `instance` when it is set and in play (enabled on an active object), else null.
  static WeaponControll* inPlay();

 protected:
  /// Publishes itself and takes the camera and the minimap when its object is active.
  void onEnable() override;
  /// Publishes itself.
  void onFirstFrame() override;
  /// Runs `Fire`.
  void onFrame() override;

 private:
  SceneSteps steps_{"WeaponControll"};
};

}  // namespace game
