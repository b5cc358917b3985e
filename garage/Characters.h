#pragma once
// The player's robot in the gameplay scene, dressed as the robot chosen in the garage: on its
// first frame it reads the stored selection, activates the robot model, gives the robot's body
// the chosen robot's material (the material itself, so a skin put on it in the garage shows) and
// the chosen robot's texture to a shared material. Each time it is enabled (while its object is
// active in the hierarchy) it makes the robot the target of the third-person camera and the
// minimap; whichever of it and the guns' controller is enabled last holds them.
//
// A stored selection outside `NumMat` (or a negative one) reads as robot 0, and a missing entry
// of `Textures` leaves the shared material as it is; each is logged once.

#include <cstddef>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace game {

/// Dresses the player's robot as the chosen robot and points the camera and minimap at it.
class Characters : public engine::Behaviour {
 public:
  /// Registers the fields and the published instance.
  static void registerType(engine::TypeBuilder<Characters>& t);

  /// A robot whose references content sets.
  Characters() = default;
  /// Copies the references.
  Characters(const Characters& other) = default;
  /// The instance, published when its object is created.
  static inline engine::Handle<Characters> _instance;

  /// The robot model is entry 0; further entries are not used.
  std::vector<engine::Handle<engine::GameObject>> Characterlist;
  /// The chosen robot, read from the stored selection on the first frame.
  int index = 0;
  /// The body material of each robot, in garage order.
  std::vector<engine::Handle<engine::Material>> NumMat;
  /// The robot's body; carries a skinned mesh renderer.
  engine::Handle<engine::GameObject> chara;
  /// The texture put on `SText`, one per robot.
  std::vector<engine::Handle<engine::Texture>> Textures;
  /// A shared material whose main texture follows the chosen robot.
  engine::Handle<engine::Material> SText;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFirstFrame() override;

 private:
  SceneSteps steps_{"Characters"};
};

/// The stored selected robot when it indexes a list of `count` entries, else robot 0 after one
/// line through `steps` naming the list `what`.
int chosenRobot(std::size_t count, SceneSteps& steps, const char* what);

}  // namespace game
