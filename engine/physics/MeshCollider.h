#pragma once
// A static triangle mesh: the city's ground and buildings. Vertices are in the object's frame
// (scaled by it, offset by `center`), indices come in threes. It never moves with a rigid body:
// under one it is left out of the body (with a log line). `setPlane` and `setBox` fill the arrays
// for flat ground and block buildings, and content files can use them as the `plane` and `box`
// properties.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A static collider made of triangles.
class MeshCollider final : public Collider {
 public:
  /// Registers `vertices`, `indices`, `plane` and `box`.
  static void registerType(TypeBuilder<MeshCollider>& t);
  /// An empty mesh (no shape until it has triangles).
  MeshCollider() = default;
  /// Copies the mesh.
  MeshCollider(const MeshCollider& other) = default;
  /// Always ColliderShape::Mesh.
  ColliderShape shapeKind() const override { return ColliderShape::Mesh; }
  /// Vertex positions in the object's frame.
  const std::vector<Vec3>& vertices() const { return vertices_; }
  /// Replaces the vertices.
  void setVertices(std::vector<Vec3> vertices);
  /// Triangle corner indices into `vertices`, three per triangle.
  const std::vector<int>& indices() const { return indices_; }
  /// Replaces the indices.
  void setIndices(std::vector<int> indices);
  /// Replaces both arrays at once.
  void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);

  /// Size of the plane last made with `setPlane` (zero otherwise).
  Vec2 plane() const { return plane_; }
  /// Makes a flat rectangle of `size` (X by Z) at height 0, facing up.
  void setPlane(Vec2 size);
  /// Size of the box last made with `setBox` (zero otherwise).
  Vec3 box() const { return box_; }
  /// Makes a closed box of `size` around the origin, faces pointing out.
  void setBox(Vec3 size);

  /// Null (after a log line) for an empty mesh, indices not in threes or out of range.
  std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  Vec2 plane_{};
  Vec3 box_{};
};

}  // namespace engine
