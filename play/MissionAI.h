#pragma once
// The mission of one level's content in the gameplay scene. When the level switch activates the
// content, its `MissionAI` publishes itself, shows the mission counter (enemies still to defeat)
// and on its first frame places the player's character for the mission; the enemy death step
// (`DamageManager::Dead`) counts it down and completes the level at 0. Content sets the fields.
//
// The transformation controller's objects are reached through `SiitingCar::instance`; a scene
// without a published controller skips those steps with a log line.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class SiitingCar;

/// Which mission a level's content plays (stored as its integer value).
enum class Mission : int {
  Mission1 = 0,
  Mission2 = 1,
  Mission3 = 2,
  Mission4 = 3,
  Mission5 = 4,
  Mission6 = 5,
  Mission7 = 6,
  Mission8 = 7,
  Mission9 = 8,
  Mission10 = 9,
  Mission11 = 10,
};

/// The registered type "Mission": the values of `Mission` as read-only static constants.
struct MissionType {
  /// Registers `Mission1` .. `Mission11`.
  static void registerType(engine::TypeBuilder<MissionType>& t);
};

/// Per-level mission setup and the counter of enemies still to defeat.
class MissionAI : public engine::Behaviour {
 public:
  /// Registers the fields and the published instance.
  static void registerType(engine::TypeBuilder<MissionAI>& t);

  /// A mission whose fields content sets.
  MissionAI() = default;
  /// Copies the configuration (counter, references, mission).
  MissionAI(const MissionAI& other) = default;
  /// The mission of the level in play; set when its object is created.
  static inline engine::Handle<MissionAI> instance;

  /// Read-out of the mission counter; may be unset.
  engine::Handle<engine::Text> EnemiesCounter;
  /// Enemies still to defeat; the starting value is content.
  int counter = 0;
  /// Where the player's character starts.
  engine::Handle<engine::GameObject> startingpoint;
  /// The player's character root (the robot on foot).
  engine::Handle<engine::GameObject> Characterlist;
  /// Which mission this is.
  Mission mission = Mission::Mission1;

  /// Shows `counter` in decimal on `EnemiesCounter` (skipped when it is unset).
  void showCounter();

 protected:
  /// Publishes this mission.
  void onCreate() override;
  /// Shows the counter.
  void onEnable() override;
  /// Enemy counter display on, the mission's arrangement, the level number logged.
  void onFirstFrame() override;

 private:
  /// Sets the active flag of one of the transformation controller's objects; an unset one is
  /// logged once and skipped.
  void setControllerObject(const SiitingCar& controller,
                           engine::Handle<engine::GameObject> SiitingCar::*field, bool active);

  SceneSteps steps_{"MissionAI"};
};

}  // namespace game
