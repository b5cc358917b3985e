#pragma once
// Dresses the spider form as the robot chosen in the garage: on its first frame the robot figure
// riding the spider gets the chosen robot's body material and every spider body part the chosen
// robot's spider material, on its mesh renderer and on its skinned mesh renderer alike. Body parts
// without a renderer are skipped; an empty `chara` is skipped. A stored selection outside the
// material lists reads as robot 0 (logged once).

#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"

namespace game {

/// Gives the spider form the chosen robot's materials.
class SpiderMaterialHandler : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<SpiderMaterialHandler>& t);

  SpiderMaterialHandler() = default;
  /// Copies the references.
  SpiderMaterialHandler(const SpiderMaterialHandler& other) = default;

  /// Body material of the robot figure on the spider, one per robot.
  std::vector<engine::Handle<engine::Material>> NumMatChar;
  /// That robot figure (a skinned mesh renderer); may be empty.
  engine::Handle<engine::GameObject> chara;
  /// The chosen robot, read on the first frame.
  int index = 0;
  /// Material of the spider body parts, one per robot.
  std::vector<engine::Handle<engine::Material>> NumMatSpider;
  /// The spider body parts.
  std::vector<engine::Handle<engine::GameObject>> bodyParts;

 protected:
  void onFirstFrame() override;

 private:
  SceneSteps steps_{"SpiderMaterialHandler"};
};

}  // namespace game
