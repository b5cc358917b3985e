#pragma once
// Draws its scene object as a simple shape with a list of materials. The window front end reads
// the kind, the shape name, the enabled flag and `drawnMaterials()`; headless runs keep the data.
//
// Materials: the shared materials are assets that other renderers may list too. `materials()`
// makes this renderer its own copies of them on first call ("<name> (Instance)", owned by the
// renderer); from then on the renderer draws its copies, so changing a copy changes only this
// renderer and later changes to the shared assets no longer show here. Assigning shared materials
// again drops the copies and the renderer draws the shared ones. A clone of the object gets the
// same shared materials and copies of the own copies.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Whether a renderer draws a static mesh or a skinned (animated) mesh.
enum class RendererKind { Mesh, Skinned };

/// Draws the object's shape with shared materials or its own copies of them.
class Renderer : public Behaviour {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Renderer>& t);
  /// Shape drawn when none is set.
  static constexpr std::string_view kDefaultShape = "box";

  /// A renderer of the given kind drawing a box with no materials.
  explicit Renderer(RendererKind kind = RendererKind::Mesh) : kind_(kind) {}
  /// Copies kind, shape, enabled flag, shared materials and own copies (as new copies).
  Renderer(const Renderer& other) = default;
  /// Mesh or skinned mesh.
  RendererKind kind() const { return kind_; }
  /// Shape name for the front end: "box", "sphere", "cylinder", "capsule" or "plane".
  const std::string& shape() const { return shape_; }
  /// Sets the shape; an unknown name is logged and "box" is drawn.
  void setShape(std::string_view shape);

  /// The shared materials (an entry is null when its asset is gone).
  std::vector<Material*> sharedMaterials() const;
  /// Replaces the shared materials and drops any own copies.
  void setSharedMaterials(std::vector<Handle<Material>> materials);
  /// The first shared material, or null.
  Material* sharedMaterial() const;
  /// Makes `material` the only shared material and drops any own copies.
  void setSharedMaterial(Handle<Material> material);

  /// This renderer's own copies of its shared materials, made on first call (an empty shared
  /// slot gives an empty copy slot).
  std::vector<Material*> materials();
  /// The first own copy (made on first call), or null when there is no material.
  Material* material();
  /// True once own copies have been made (and not dropped since).
  bool hasOwnMaterials() const { return ownMade_; }
  /// What is drawn: the own copies once made, else the shared materials.
  std::vector<Material*> drawnMaterials() const;
  /// The first set material of `drawnMaterials()`, or null; allocates nothing (the window reads
  /// it for every renderer each frame).
  Material* firstDrawnMaterial() const;

 private:
  RendererKind kind_;
  std::string shape_{kDefaultShape};
  std::vector<Handle<Material>> shared_;
  /// The renderer's own material copies; a copy of the renderer gets new copies of them.
  struct OwnMaterials {
    OwnMaterials() = default;
    OwnMaterials(const OwnMaterials& other);
    OwnMaterials& operator=(const OwnMaterials&) = delete;
    std::vector<std::unique_ptr<Material>> list;
  };
  OwnMaterials own_;
  bool ownMade_ = false;
};

/// A renderer of a static mesh.
class MeshRenderer : public Renderer {
 public:
  /// A mesh renderer drawing a box with no materials.
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
};

/// A renderer of a skinned (animated) mesh.
class SkinnedMeshRenderer : public Renderer {
 public:
  /// A skinned mesh renderer drawing a box with no materials.
  SkinnedMeshRenderer() : Renderer(RendererKind::Skinned) {}
};

}  // namespace engine
