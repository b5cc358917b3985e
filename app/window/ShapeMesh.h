#pragma once
// The meshes of the shapes renderers name, generated once when the scene renderer starts. Sizes
// follow the usual primitive conventions so content can place them by scale: "box" a unit cube,
// "sphere" a diameter of 1, "cylinder" and "capsule" a diameter of 1 and a height of 2 (along
// +Y), "plane" 10 x 10 units lying in XZ and facing +Y. All are centred on the origin. Triangles
// are wound so that (b - a) x (c - a) points out of the surface.

#include <cstdint>
#include <string_view>
#include <vector>

namespace app {

/// The shapes the window front end can draw.
enum class Shape : int { Box, Sphere, Cylinder, Capsule, Plane };
/// Number of shapes.
inline constexpr int kShapeCount = 5;
/// Whether a shape has a coarse mesh for the distance.
constexpr bool hasCoarseMesh(Shape shape) {
  return shape == Shape::Sphere || shape == Shape::Cylinder || shape == Shape::Capsule;
}
/// Whether a shape has a still coarser mesh for when it is drawn a few pixels across.
constexpr bool hasTinyMesh(Shape shape) {
  return shape == Shape::Sphere || shape == Shape::Capsule;
}

/// How finely a round shape is divided.
enum class Detail { Full, Coarse, Tiny };

/// The shape a renderer's shape name means; unknown names draw a box.
Shape shapeFromName(std::string_view name);

/// An indexed triangle mesh with interleaved position and normal (6 floats per vertex).
struct ShapeMesh {
  /// x, y, z, nx, ny, nz per vertex.
  std::vector<float> vertices;
  /// Three indices per triangle.
  std::vector<std::uint16_t> indices;

  /// The mesh of `shape`; `coarse` halves the divisions of the round shapes (sphere, cylinder,
  /// capsule) for shapes drawn small in the distance, and changes nothing for the others.
  static ShapeMesh make(Shape shape, bool coarse = false);
  /// The mesh of `shape` at a detail: `Coarse` as above, `Tiny` the sphere and capsule with their
  /// rounded parts in as few bands as still read as round a few pixels across (the cylinder
  /// stays coarse, the others full).
  static ShapeMesh make(Shape shape, Detail detail);
  /// Number of vertices.
  std::size_t vertexCount() const { return vertices.size() / 6; }
};

}  // namespace app
