#pragma once
// Makes scene objects from a checked plan. `ContentSceneSource` builds one top-level object per
// unit and sets the fields holding object references in a last unit; `ContentLibrary` builds a
// whole prefab at once. A plan was checked before it got here, so building does not fail; should
// the registry have changed since, the odd field that no longer fits is logged and skipped.
//
// Objects are built with their own active flag off and switched to the planned flag afterwards,
// so no hook runs on a half-built object even in a live scene: `buildTree` leaves the subtree's
// root off and the caller turns it on with `activate` once every field is set.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/content/ContentPlan.h"

namespace engine {

class Scene;

/// Builds the objects of one plan; one builder per build (it remembers what it made).
class ContentBuilder {
 public:
  explicit ContentBuilder(std::shared_ptr<const ContentPlan> plan);

  const ContentPlan& plan() const { return *plan_; }
  /// Builds plan object `node` with its subtree under `parent` (null: top level of `scene`) and
  /// sets every field that names no object. The root is left with its own active flag off.
  GameObject& buildTree(std::size_t node, Scene& scene, GameObject* parent);
  /// Sets the fields that name objects; every object of the plan they name must be built.
  void setReferenceFields();
  /// Gives a root made by `buildTree` its planned active flag (hooks run if it goes live).
  void activate(std::size_t node);

 private:
  void setFields(std::size_t node, bool references);

  std::shared_ptr<const ContentPlan> plan_;
  std::vector<Handle<GameObject>> objects_;
  std::vector<std::vector<Handle<Component>>> components_;
};

}  // namespace engine
