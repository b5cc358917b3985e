/*
 * Builds each shape as an indexed triangle list with a normal at every vertex. `ShapeMesh::make`
 * picks the divisions for the detail and drives a `MeshBuilder`, which appends to the mesh: flat
 * shapes are put together from quads, round ones by turning a profile of radius and height about
 * the Y axis. Both ways end in `triangle`, which settles the winding from the vertex normals, so
 * callers need correct normals but may give corners in either order.
 */
#include "app/window/ShapeMesh.h"

#include <array>
#include <cmath>

#include "engine/Math.h"

namespace app {

namespace {

using engine::Vec3;

constexpr int kSlices = 12;
constexpr int kPlaneCells = 8;

/// A point of a profile turned about the Y axis: radius, height and the normal's radial and
/// vertical parts.
struct ProfilePoint {
  float r, y, nr, ny;
};

class MeshBuilder {
 public:
  MeshBuilder(ShapeMesh& mesh, int slices) : mesh_(mesh), slices_(slices) {}

  std::uint16_t vertex(Vec3 p, Vec3 n) {
    n = n.normalized();
    mesh_.vertices.insert(mesh_.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    // Indices are 16 bits wide, so one mesh can address at most 65536 vertices; the plane, with 64
    // cells of 4 vertices, uses 256.
    return static_cast<std::uint16_t>(mesh_.vertexCount() - 1);
  }

  /// Adds a triangle wound outward (judged by its vertex normals); zero-area ones are dropped.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    Vec3 pa = position(a), pb = position(b), pc = position(c);
    Vec3 n = engine::cross(pb - pa, pc - pa);
    if (n.lengthSquared() < 1e-12f) return;
    // Swapping two corners reverses the winding. The plane's quads need it: their u along X and v
    // along Z give a cross product along -Y, while their normal is +Y.
    if (engine::dot(n, normal(a) + normal(b) + normal(c)) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  // Turns each profile point into a ring of slices_ + 1 vertices, the last repeating the first
  // position so that the final slice needs no wrap in its indices. `base` lets several profiles
  // share one mesh. Where a ring has radius 0, as at a pole, its vertices coincide and `triangle`
  // drops one of the two triangles of each slice.
  void lathe(const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<std::uint16_t>(mesh_.vertexCount());
    for (const ProfilePoint& p : profile)
      for (int j = 0; j <= slices_; ++j) {
        float t = 2 * engine::kPi * static_cast<float>(j) / static_cast<float>(slices_);
        float c = std::cos(t), s = std::sin(t);
        vertex({p.r * c, p.y, p.r * s}, {p.nr * c, p.ny, p.nr * s});
      }
    auto at = [&](std::size_t ring, int slice) {
      return static_cast<std::uint16_t>(base + ring * static_cast<std::size_t>(slices_ + 1) +
                                        static_cast<std::size_t>(slice));
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i)
      for (int j = 0; j < slices_; ++j) {
        triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
        triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
      }
  }

  /// A rectangle centre +- u +- v facing `n`.
  void quad(Vec3 centre, Vec3 u, Vec3 v, Vec3 n) {
    auto a = vertex(centre - u - v, n), b = vertex(centre + u - v, n);
    auto c = vertex(centre + u + v, n), d = vertex(centre - u + v, n);
    triangle(a, b, c);
    triangle(a, c, d);
  }

 private:
  Vec3 position(std::uint16_t i) const {
    const float* v = &mesh_.vertices[std::size_t{i} * 6];
    return {v[0], v[1], v[2]};
  }
  Vec3 normal(std::uint16_t i) const {
    const float* v = &mesh_.vertices[std::size_t{i} * 6 + 3];
    return {v[0], v[1], v[2]};
  }
  ShapeMesh& mesh_;
  int slices_;
};

/// Quarter circle of radius 0.5 centred at height `centreY`, from angle `from` to `to` (radians,
/// 0 = outward, pi/2 = up).
void arc(std::vector<ProfilePoint>& out, float centreY, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    // The cosine and sine serve both as the offset from the centre and as a unit normal. Both ends
    // are included, so `steps` bands need steps + 1 points.
    out.push_back({0.5f * std::cos(a), centreY + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
  }
}

}  // namespace

// Matches exactly, including case: "Sphere" gives a box.
Shape shapeFromName(std::string_view name) {
  if (name == "sphere") return Shape::Sphere;
  if (name == "cylinder") return Shape::Cylinder;
  if (name == "capsule") return Shape::Capsule;
  if (name == "plane") return Shape::Plane;
  return Shape::Box;
}

ShapeMesh ShapeMesh::make(Shape shape, bool coarse) {
  return make(shape, coarse ? Detail::Coarse : Detail::Full);
}

ShapeMesh ShapeMesh::make(Shape shape, Detail detail) {
  ShapeMesh mesh;
  // Tiny counts as coarse too, so it also gets 6 slices instead of 12 and goes further only where
  // `tiny` is tested.
  const bool coarse = detail != Detail::Full, tiny = detail == Detail::Tiny;
  const int divide = coarse ? 2 : 1;
  MeshBuilder b(mesh, kSlices / divide);
  constexpr float kHalfPi = engine::kPi / 2;
  switch (shape) {
    case Shape::Box:
      for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f}) {
          std::array<Vec3, 3> unit = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
          // `side * 2` makes a unit normal of either sign, and half of it is the face's centre.
          // Faces share no vertices, since each corner needs a different normal on each of its
          // three faces.
          Vec3 n = unit[static_cast<std::size_t>(axis)] * (side * 2);
          Vec3 u = unit[static_cast<std::size_t>((axis + 1) % 3)] * 0.5f;
          Vec3 v = unit[static_cast<std::size_t>((axis + 2) % 3)] * 0.5f;
          b.quad(n * 0.5f, u, v, n);
        }
      break;
    case Shape::Sphere: {
      std::vector<ProfilePoint> profile;
      if (tiny) {
        // Two rings at a quarter of the height, as wide as the sphere: a barrel whose outline
        // keeps the sphere's width and height, with the sphere's normals there.
        const float n = 1 / std::sqrt(1.0f + 0.25f);
        // The normals point from the centre through each ring: (0.5, 0.25) scales to about (0.894,
        // 0.447).
        profile = {{0, -0.5f, 0, -1},
                   {0.5f, -0.25f, n, -0.5f * n},
                   {0.5f, 0.25f, n, 0.5f * n},
                   {0, 0.5f, 0, 1}};
      } else {
        arc(profile, 0, -kHalfPi, kHalfPi, 8 / divide);
      }
      b.lathe(profile);
      break;
    }
    case Shape::Cylinder:
      // Side and caps are separate profiles because the rim needs two normals, one outward and one
      // vertical; shared vertices would shade the edge as if it were rounded.
      b.lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
      b.lathe({{0, 1, 0, 1}, {0.5f, 1, 0, 1}});
      b.lathe({{0, -1, 0, -1}, {0.5f, -1, 0, -1}});
      break;
    case Shape::Capsule: {
      std::vector<ProfilePoint> profile;
      const int steps = tiny ? 1 : coarse ? 2 : 3;
      // The lower arc ends at height -0.5 and the upper starts at 0.5, both with radius 0.5 and
      // level normals, so the band `lathe` puts between them is the straight side.
      arc(profile, -0.5f, -kHalfPi, 0, steps);
      arc(profile, 0.5f, 0, kHalfPi, steps);
      b.lathe(profile);
      break;
    }
    case Shape::Plane:
      // Divided into cells so that per-vertex fog still reads right over a large ground.
      for (int i = 0; i < kPlaneCells; ++i)
        for (int j = 0; j < kPlaneCells; ++j) {
          constexpr float kCell = 10.0f / kPlaneCells;
          // Cells are 1.25 units wide, so their centres run from -4.375 to 4.375 and their edges
          // meet the plane's at -5 and 5.
          Vec3 centre{-5 + (static_cast<float>(i) + 0.5f) * kCell, 0,
                      -5 + (static_cast<float>(j) + 0.5f) * kCell};
          b.quad(centre, {kCell / 2, 0, 0}, {0, 0, kCell / 2}, {0, 1, 0});
        }
      break;
  }
  return mesh;
}

}  // namespace app
