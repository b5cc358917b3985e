#pragma once
// A scene source over a checked scene plan: one unit per top-level object, then one unit that
// sets the fields holding object references, so references between top-level objects hold
// whichever is built first. `ContentLibrary`'s catalogue factories make one per load.

#include <cstddef>
#include <memory>

#include "engine/Scene.h"
#include "engine/content/ContentBuilder.h"

namespace engine {

/// Builds a content scene in units, for loads spread over frames.
class ContentSceneSource final : public SceneSource {
 public:
  explicit ContentSceneSource(std::shared_ptr<const ContentPlan> plan);
  /// The top-level objects, plus one unit for the reference fields.
  std::size_t unitCount() const override;
  /// Builds top-level object `index`, or sets the reference fields for the last unit. Units are
  /// built in order, each once.
  void buildUnit(std::size_t index, Scene& scene) override;

 private:
  ContentBuilder builder_;
};

}  // namespace engine
