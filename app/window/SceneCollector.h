#pragma once
// Gathers what the 3D pass draws this frame: every live renderer (enabled, on an object active in
// the hierarchy) with its world matrix (the parent chain's full transform, scale included), its
// shape and its look, and the view of `engine::Camera::current()` (or a default view looking at
// the origin from above and behind when no camera is live). The scene renderer calls it once per
// frame; it touches no graphics state, so tests call it directly.
//
// Look: the first material of `drawnMaterials()` that is set gives colour = material colour x
// main texture colour, and alpha = the main texture's alpha. A renderer without materials is
// light grey. Translucent-bright materials (alpha below 1, or a material named as an effect:
// "Additive", "Translucent", "Bright" or "Glow" anywhere in its name, any case) are drawn in a
// second, additive pass.

#include <vector>

#include "app/window/Mat4.h"
#include "app/window/ShapeMesh.h"
#include "engine/Math.h"

namespace engine {
class Runtime;
class Renderer;
class Material;
class GameObject;
}  // namespace engine

namespace app {

/// One shape to draw.
struct DrawItem {
  /// Which mesh.
  Shape shape = Shape::Box;
  /// Object to world.
  Mat4 model;
  /// Surface colour, 0..1 per channel.
  engine::Vec3 colour{1, 1, 1};
  /// Opacity; below 1 only in the translucent list.
  float alpha = 1;
};

/// The viewer of one frame.
struct SceneView {
  /// World position of the eye.
  engine::Vec3 eye;
  /// World-to-eye matrix.
  Mat4 view;
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  /// Clip planes.
  float nearPlane = 0.3f, farPlane = 1000;
  /// False when no camera is live and the default view is used.
  bool fromCamera = false;
};

/// Everything the 3D pass draws in one frame.
struct SceneFrame {
  /// Opaque shapes.
  std::vector<DrawItem> opaque;
  /// Translucent-bright shapes, drawn additively after the opaque ones.
  std::vector<DrawItem> translucent;
  /// True when a live renderer draws a plane (then no default ground is drawn).
  bool hasGround = false;
  /// The view.
  SceneView view;
};

class CollectHelpers;

/// Collects the draw list and view of a frame from a runtime.
class SceneCollector {
 public:
  /// Storage for collecting in parts, kept from frame to frame so that a warm collection
  /// allocates nothing: the top-level objects in walk order, one list per worker (each worker's
  /// parts follow one another in it, in walk order), and where each part's shapes lie.
  struct Parts {
    struct Span {
      int worker = 0;
      std::size_t opaque = 0, opaqueEnd = 0, translucent = 0, translucentEnd = 0;
    };
    std::vector<engine::GameObject*> roots;
    std::vector<SceneFrame> lists;
    std::vector<Span> spans;
  };
  /// Top-level objects per part when collecting in parts.
  static constexpr int kRootsPerPart = 8;

  /// Eye of the default view, looking at the origin.
  static constexpr engine::Vec3 kDefaultEye{0, 14, -22};

  /// Fills `frame` (its lists are cleared first, their storage kept).
  static void collect(engine::Runtime& runtime, SceneFrame& frame);
  /// The same, with runs of top-level objects walked on `helpers` and the caller at once; the
  /// lists come out exactly as `collect` makes them (the runs' lists are joined in walk order).
  static void collect(engine::Runtime& runtime, SceneFrame& frame, CollectHelpers& helpers,
                      Parts& parts);
  /// The colour and alpha a renderer is drawn with, and whether it goes in the additive pass.
  static DrawItem look(const engine::Renderer& renderer, bool& translucent);
  /// Whether a material is drawn translucent-bright.
  static bool isTranslucent(const engine::Material& material);

 private:
  static void visit(engine::GameObject& object, const Mat4& parent, SceneFrame& frame);
  static void collectView(SceneFrame& frame);
};

}  // namespace app
