/*
 * Looks up the chosen robot once and uses that single index into two parallel material lists, one
 * for the figure and one for the spider's parts. The figure comes first, and a problem there does
 * not stop the body parts from being dressed.
 */
#include "garage/SpiderMaterialHandler.h"

#include <cstddef>

#include "engine/render/Renderer.h"
#include "garage/Characters.h"

namespace game {

void SpiderMaterialHandler::onFirstFrame() {
  // The choice is checked against NumMatSpider alone, so NumMatChar, which may be shorter, needs
  // its own bounds check below.
  index = chosenRobot(NumMatSpider.size(), steps_, "NumMatSpider");
  // A negative index would wrap to a huge value here and fail both size checks.
  const auto robot = static_cast<std::size_t>(index);
  if (engine::GameObject* figure = chara.get()) {
    auto* renderer = figure->getComponent<engine::SkinnedMeshRenderer>();
    if (!renderer)
      steps_.logOnce("chara:SkinnedMeshRenderer",
                     "'chara' has no SkinnedMeshRenderer; the figure keeps its material");
    else if (robot < NumMatChar.size())
      renderer->setSharedMaterial(NumMatChar[robot]);
    else
      steps_.logEntryNotSet(*this, &SpiderMaterialHandler::NumMatChar, robot,
                            "the figure keeps its material");
  }
  if (robot >= NumMatSpider.size()) return;  // logged by chosenRobot: the list is empty
  const engine::Handle<engine::Material>& material = NumMatSpider[robot];
  for (const engine::Handle<engine::GameObject>& part : bodyParts) {
    engine::GameObject* o = part.get();
    if (!o) continue;
    // Two separate tests, not an else: a part carrying both renderer kinds gets the material on
    // each.
    if (auto* mesh = o->getComponent<engine::MeshRenderer>()) mesh->setSharedMaterial(material);
    if (auto* skinned = o->getComponent<engine::SkinnedMeshRenderer>())
      skinned->setSharedMaterial(material);
  }
}

void SpiderMaterialHandler::registerType(engine::TypeBuilder<SpiderMaterialHandler>& t) {
  t.field("NumMatChar", &SpiderMaterialHandler::NumMatChar);
  t.field("chara", &SpiderMaterialHandler::chara);
  t.field("index", &SpiderMaterialHandler::index);
  t.field("NumMatSpider", &SpiderMaterialHandler::NumMatSpider);
  t.field("bodyParts", &SpiderMaterialHandler::bodyParts);
}

}  // namespace game
