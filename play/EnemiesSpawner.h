#pragma once
// The enemy spawner of the gameplay scene: clones one enemy template at a random spawn point on
// its first frame and again for every enemy death (`DamageManager::Dead` calls `Spawn` through
// `instance`), so a level whose enemies all come from the spawner has one alive at a time.
// Content sets the templates and spawn points.
//
// A clone is activated after cloning, so templates may be kept as inactive objects; it is a new
// top-level object that nothing else counts.

#include <memory>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Clones one enemy at a random spawn point per call.
class EnemiesSpawner : public engine::Behaviour {
 public:
  /// Registers the fields, the published instance and `Spawn`.
  static void registerType(engine::TypeBuilder<EnemiesSpawner>& t);

  /// A spawner whose templates and spawn points content sets.
  EnemiesSpawner() = default;
  /// Copies the templates and spawn points.
  EnemiesSpawner(const EnemiesSpawner& other) = default;
  /// The spawner of the scene; set on its first frame.
  static inline engine::Handle<EnemiesSpawner> instance;

  /// Enemy templates, each cloned whole.
  std::vector<engine::Handle<engine::GameObject>> Enemies;
  /// Objects whose world position and rotation a clone takes.
  std::vector<engine::Handle<engine::GameObject>> Spawnpoints;

  /// Draws a spawn point, then a template, and clones that template there. With no spawn points
  /// or no templates (or a drawn entry that is unset) it logs one line and spawns nothing.
  void Spawn();

 protected:
  /// Publishes this spawner and spawns the first enemy.
  void onFirstFrame() override;

 private:
  SceneSteps steps_{"EnemiesSpawner", {.onObject = true}};
};

}  // namespace game
