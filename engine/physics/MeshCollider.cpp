/*
 * Stores triangle data and builds a static Bullet mesh from it. `setPlane` and `setBox` generate
 * their arrays through `setMesh`, and replacing either array resets the remembered plane and box
 * sizes, so these describe the mesh only while it is the generated one. Indices are checked in
 * `makeShape` and not in the setters, so the two arrays can be set one after the other in either
 * order.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

/// Owns the triangles the Bullet mesh shape points at; a base so it is built first.
struct TriangleStore {
  std::unique_ptr<btTriangleMesh> mesh;
};

/// A triangle mesh shape that keeps its own triangles alive.
class OwnedMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
 public:
  // Bases are built in declaration order, so `mesh` is filled before the Bullet shape takes its
  // raw pointer, and it is destroyed after that shape. The `true` turns on Bullet's quantized
  // bounds for the tree.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
      : TriangleStore{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

std::string where(const MeshCollider& m) {
  return m.attached() ? " on '" + m.gameObject().path() + "'" : "";
}

}  // namespace

void MeshCollider::setVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  plane_ = {};
  box_ = {};
  shapeChanged();
}

void MeshCollider::setIndices(std::vector<int> indices) {
  indices_ = std::move(indices);
  plane_ = {};
  box_ = {};
  shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  plane_ = {};
  box_ = {};
  shapeChanged();
}

void MeshCollider::setPlane(Vec2 size) {
  // `size.y` is the extent along Z: a size of (10, 4) puts the corners at x = ±5 and z = ±2.
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  // Counter-clockwise seen from above, so the face points up.
  setMesh({{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}}, {0, 1, 2, 0, 2, 3});
  // Set after `setMesh`, which has just cleared it.
  plane_ = size;
}

void MeshCollider::setBox(Vec3 size) {
  Vec3 h = size * 0.5f;
  std::vector<Vec3> v;
  v.reserve(8);
  // Bits 0, 1 and 2 of `i` pick the sign along X, Y and Z, so corner 5 is (h.x, -h.y, h.z).
  for (int i = 0; i < 8; ++i)
    v.push_back(Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Two triangles per face, in the order -Z, +Z, -Y, +Y, -X, +X; the corner order turns each
  // normal outward.
  setMesh(std::move(v), {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                         2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
  box_ = size;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
  if (indices_.empty()) {
    log("MeshCollider" + where(*this) + ": no triangles; it has no shape");
    return nullptr;
  }
  if (indices_.size() % 3 != 0) {
    log("MeshCollider" + where(*this) + ": " + std::to_string(indices_.size()) +
        " indices is not a whole number of triangles; it has no shape");
    return nullptr;
  }
  // All indices are checked before the mesh is filled, because `corner` reads the vertices without
  // a bounds check.
  for (int i : indices_)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) {
      log("MeshCollider" + where(*this) + ": index " + std::to_string(i) + " is outside the " +
          std::to_string(vertices_.size()) + " vertices; it has no shape");
      return nullptr;
    }
  // Asks for 32-bit indices and three-component vertices.
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  auto corner = [&](int i) {
    return toBt(engine::scale(vertices_[static_cast<std::size_t>(i)], scale));
  };
  for (std::size_t t = 0; t < indices_.size(); t += 3)
    triangles->addTriangle(corner(indices_[t]), corner(indices_[t + 1]), corner(indices_[t + 2]));
  return std::make_unique<OwnedMeshShape>(std::move(triangles));
}

void MeshCollider::registerType(TypeBuilder<MeshCollider>& t) {
  t.base<Collider>();
  t.property("vertices", &MeshCollider::vertices, &MeshCollider::setVertices);
  t.property("indices", &MeshCollider::indices, &MeshCollider::setIndices);
  t.property("plane", &MeshCollider::plane, &MeshCollider::setPlane);
  t.property("box", &MeshCollider::box, &MeshCollider::setBox);
}

}  // namespace engine
