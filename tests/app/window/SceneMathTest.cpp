// The 3D pass's geometry: generated shape meshes (size, closed outward winding, unit normals)
// and the matrices that place objects and the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/Mat4.h"
#include "app/window/ShapeMesh.h"

namespace app {
namespace {

using engine::Quat;
using engine::Vec3;

struct ShapeCase {
  Shape shape;
  Vec3 min, max;
};

class ShapeMeshCase : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeMeshCase, HasTheConventionalSizeUnitNormalsAndOutwardWinding) {
  const ShapeCase& c = GetParam();
  std::size_t finer = 0;
  for (Detail detail : {Detail::Full, Detail::Coarse, Detail::Tiny}) {
    SCOPED_TRACE(static_cast<int>(detail));
    ShapeMesh mesh = ShapeMesh::make(c.shape, detail);
    ASSERT_GT(mesh.indices.size(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Each detail of a round shape has fewer triangles than the one before it.
    if (detail == Detail::Coarse && hasCoarseMesh(c.shape)) EXPECT_LT(mesh.indices.size(), finer);
    if (detail == Detail::Tiny && hasTinyMesh(c.shape)) EXPECT_LT(mesh.indices.size(), finer);
    finer = mesh.indices.size();
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    auto pos = [&](std::size_t i) {
      const float* v = &mesh.vertices[i * 6];
      return Vec3{v[0], v[1], v[2]};
    };
    auto nrm = [&](std::size_t i) {
      const float* v = &mesh.vertices[i * 6 + 3];
      return Vec3{v[0], v[1], v[2]};
    };
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
      Vec3 p = pos(i);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      EXPECT_NEAR(nrm(i).length(), 1, 1e-4f) << "vertex " << i;
    }
    // Full meshes reach the conventional size on every axis; coarser ones reach it along their
    // own axis and stay inside it across (fewer slices may miss the widest points).
    for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
      if (detail == Detail::Full || axis == &Vec3::y) {
        EXPECT_NEAR(lo.*axis, c.min.*axis, 1e-4f);
        EXPECT_NEAR(hi.*axis, c.max.*axis, 1e-4f);
      } else {
        EXPECT_GE(lo.*axis, c.min.*axis - 1e-4f);
        EXPECT_LE(hi.*axis, c.max.*axis + 1e-4f);
        EXPECT_LT(lo.*axis, 0.8f * c.min.*axis);
        EXPECT_GT(hi.*axis, 0.8f * c.max.*axis);
      }
    }
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      std::size_t a = mesh.indices[t], b = mesh.indices[t + 1], d = mesh.indices[t + 2];
      ASSERT_LT(std::max({a, b, d}), mesh.vertexCount());
      Vec3 face = engine::cross(pos(b) - pos(a), pos(d) - pos(a));
      Vec3 centre = (pos(a) + pos(b) + pos(d)) / 3;
      // Every shape is centred on the origin and convex (the plane faces +Y), so outward means
      // away from the origin.
      Vec3 out = c.shape == Shape::Plane ? Vec3{0, 1, 0} : centre;
      EXPECT_GT(engine::dot(face, out), 0) << "triangle " << t / 3 << " is wound inward";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMeshCase,
    testing::Values(ShapeCase{Shape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{Shape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{Shape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    ShapeCase{Shape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    ShapeCase{Shape::Plane, {-5, 0, -5}, {5, 0, 5}}));

TEST(ShapeMeshTest, RendererShapeNamesPickTheirMeshAndUnknownOnesABox) {
  EXPECT_EQ(shapeFromName("sphere"), Shape::Sphere);
  EXPECT_EQ(shapeFromName("cylinder"), Shape::Cylinder);
  EXPECT_EQ(shapeFromName("capsule"), Shape::Capsule);
  EXPECT_EQ(shapeFromName("plane"), Shape::Plane);
  EXPECT_EQ(shapeFromName("box"), Shape::Box);
  EXPECT_EQ(shapeFromName("teapot"), Shape::Box);
}

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Mat4Test, PlacementScalesThenRotatesThenMoves) {
  Mat4 m = Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), {2, 1, 1});
  // +X scaled to 2 then yawed 90 degrees (+Z turns toward +X, so +X turns toward -Z).
  expectNear(m.transformPoint({1, 0, 0}), {10, 0, -2});
  Mat4 parent = Mat4::trs({0, 5, 0}, {}, {3, 3, 3});
  expectNear((parent * m).transformPoint({1, 0, 0}), {30, 5, -6});
}

TEST(Mat4Test, ViewPutsWhatTheCameraFacesInFrontOfItInOpenGLEyeSpace) {
  Quat yaw = Quat::euler(0, 90, 0);  // looking along +X
  Mat4 v = Mat4::view({0, 2, 0}, yaw);
  expectNear(v.transformPoint({5, 2, 0}), {0, 0, -5});
  expectNear(v.transformPoint({0, 3, 0}), {0, 1, 0});
  // The camera's right (+X turned by the yaw, world -Z) stays to the right.
  expectNear(v.transformPoint({0, 2, -1}), {1, 0, 0});
}

TEST(Mat4Test, NormalMatrixKeepsNormalsPerpendicularUnderUnevenScale) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(30, 40, 10), {4, 1, 0.5f});
  Vec3 n{0.6f, 0.8f, 0}, t{0.8f, -0.6f, 0};  // perpendicular in object space
  auto nm = m.normalMatrix();
  Vec3 worldN{nm[0] * n.x + nm[4] * n.y + nm[8] * n.z, nm[1] * n.x + nm[5] * n.y + nm[9] * n.z,
              nm[2] * n.x + nm[6] * n.y + nm[10] * n.z};
  Vec3 worldT = m.transformPoint(t) - m.transformPoint({});
  EXPECT_NEAR(engine::dot(worldN, worldT), 0, 1e-4f);
}

TEST(Mat4Test, PerspectiveMapsNearAndFarPlanesToTheDepthRange) {
  Mat4 p = Mat4::perspective(60, 16.0f / 9, 0.5f, 100);
  auto depth = [&](float eyeZ) {
    float z = p.at(2, 2) * eyeZ + p.at(2, 3);
    float w = p.at(3, 2) * eyeZ + p.at(3, 3);
    return z / w;
  };
  EXPECT_NEAR(depth(-0.5f), -1, 1e-4f);
  EXPECT_NEAR(depth(-100), 1, 1e-4f);
}

}  // namespace
}  // namespace app
