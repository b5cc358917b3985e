#pragma once
// Draws the 3D scene of a frame with OpenGL 3.3: every shape of the frame's draw list
// (`SceneCollector`) as instanced meshes (one vertex array per shape, one instance buffer refilled
// each frame), lit per vertex by a directional light with ambient and distance fog, then the
// translucent-bright shapes additively, and a default ground with a grid when the scene has no
// plane. For speed on a software rasterizer, shapes whose bounding sphere (with a margin) lies
// outside the view are left out, round shapes drawn small in the distance use coarser meshes,
// and the rest are drawn near to far, each large batch handed to the rasterizer (flushed) as soon
// as it is issued so that its fragments are shaded while the next batch is set up. The window app
// owns one and calls `draw` each frame with a current GL context.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/window/CollectHelpers.h"
#include "app/window/Gl.h"
#include "app/window/SceneCollector.h"

namespace engine {
class Runtime;
}

namespace app {

/// The 3D pass of the window front end.
class SceneRenderer {
 public:
  /// Colour of the sky behind everything (also the fog colour).
  static constexpr std::array<float, 3> kSkyColour{0.55f, 0.70f, 0.85f};

  /// A renderer without GL objects until `init`.
  SceneRenderer() = default;
  /// Releases the GL objects (the context must still be current).
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Compiles the shaders and uploads the meshes; false (logged) when the GL context lacks
  /// something. Needs a current context.
  bool init();
  /// Releases the GL objects (also done by the destructor while the context is current).
  void shutdown();

  /// Collects the runtime's frame and draws it into the viewport (x, y from the bottom-left,
  /// in pixels). Clears colour and depth inside the viewport first.
  void draw(engine::Runtime& runtime, int x, int y, int width, int height);
  /// Collects the runtime's frame into `lastFrame` without drawing it (then `draw(lastFrame(),
  /// ...)` draws it).
  void collect(engine::Runtime& runtime);
  /// Draws an already collected frame.
  void draw(const SceneFrame& frame, int x, int y, int width, int height);

  /// Shapes drawn in the last frame, after leaving out those outside the view (the default
  /// ground counts as one).
  std::size_t lastDrawn() const { return lastDrawn_; }
  /// The frame collected by the last `draw(runtime, ...)` (the overlays read its view and
  /// shapes).
  const SceneFrame& lastFrame() const { return frame_; }
  /// Projection times view of the last drawn frame (world to clip space), for placing overlays
  /// over world positions exactly where the 3D pass drew them.
  const Mat4& lastViewProjection() const { return lastViewProjection_; }

 private:
  struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  void drawBatches(const std::vector<DrawItem>& items);
  void drawGround();
  void setInstanceAttributes(std::size_t byteOffset);
  void setFrustum(const Mat4& viewProjection);
  /// The mesh slot `item` is drawn with (its shape, or the shape's coarse mesh when it is small
  /// on screen), or -1 when it lies outside the view.
  int meshSlot(const DrawItem& item) const;

  /// One mesh per shape, then the coarse meshes of the sphere, cylinder and capsule.
  static constexpr int kMeshSlots = kShapeCount + 3 + 2;

  GLuint program_ = 0;
  GLint viewProjection_ = -1, eyeUniform_ = -1, lit_ = -1, fogRange_ = -1, skyColour_ = -1;
  std::array<MeshBuffers, kMeshSlots> meshes_{};
  GLuint instances_ = 0;
  GLuint gridVao_ = 0, gridVbo_ = 0;
  GLsizei gridVertices_ = 0;
  std::vector<float> staging_;
  /// The default ground, made once.
  std::vector<DrawItem> ground_;
  /// A shape to draw with its squared distance from the eye, worked out once for the sort.
  struct Placed {
    float distance;
    const DrawItem* item;
  };
  std::array<std::vector<Placed>, kMeshSlots> byShape_;
  SceneFrame frame_;
  // Helpers for collecting, started with the first collection.
  std::unique_ptr<CollectHelpers> helpers_;
  SceneCollector::Parts parts_;
  Mat4 lastViewProjection_;
  std::size_t lastDrawn_ = 0;
  engine::Vec3 eye_;
  std::array<std::array<float, 4>, 6> frustum_{};
};

}  // namespace app
