#include "engine/content/ContentSceneSource.h"

namespace engine {

ContentSceneSource::ContentSceneSource(std::shared_ptr<const ContentPlan> plan)
    : builder_(std::move(plan)) {}

std::size_t ContentSceneSource::unitCount() const {
  return builder_.plan().roots.size() + 1;
}

void ContentSceneSource::buildUnit(std::size_t index, Scene& scene) {
  const auto& roots = builder_.plan().roots;
  if (index < roots.size()) {
    builder_.buildTree(roots[index], scene, nullptr);
    // The scene is staging, so this only sets the flag; hooks wait for its activation.
    builder_.activate(roots[index]);
  } else if (index == roots.size()) {
    builder_.setReferenceFields();
  }
}

}  // namespace engine
