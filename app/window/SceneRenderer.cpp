#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/GlProgram.h"
#include "engine/Runtime.h"

namespace app {

namespace {

// Per instance: model matrix (16 floats), normal matrix columns padded to 4 (12), colour (4).
constexpr std::size_t kInstanceFloats = 32;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// The shapes of the coarse mesh slots, in slot order after the full meshes, then those of the
// tiny mesh slots after them.
constexpr Shape kCoarseShapes[] = {Shape::Sphere, Shape::Cylinder, Shape::Capsule};
constexpr Shape kTinyShapes[] = {Shape::Sphere, Shape::Capsule};
constexpr int kFirstCoarse = kShapeCount, kFirstTiny = kFirstCoarse + 3;
// Slots in drawing order: planes (usually the ground, behind everything) last.
constexpr std::array<std::size_t, 10> kDrawOrder = {0, 1, 2, 3, 5, 6, 7, 8, 9, 4};
// A round shape whose bounding radius is below this share of its distance from the eye (about
// ten pixels at 720 rows and 60 degrees) is drawn with its coarse mesh; below the second (about
// four pixels), the sphere and the capsule with their tiny ones.
constexpr float kCoarseBelow = 1.0f / 60, kTinyBelow = 1.0f / 150;
// Bounding spheres are grown by this share before the view test, so nothing at the screen's
// edge is dropped.
constexpr float kCullMargin = 1.1f;

// Batches of at least this many shapes are handed to the rasterizer as soon as they are issued.
constexpr std::size_t kFlushAfter = 256;

constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kNormalMatrix = 6, kColour = 9;

// Lighting and fog are worked out per vertex: the software rasterizer's cost is mostly per
// fragment, and the shapes are flat-sided or finely enough divided for it not to show.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColour;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uLit;
uniform vec2 uFogRange;
uniform vec3 uSky;
out vec4 vColour;
const vec3 kToLight = normalize(vec3(0.35, 0.85, -0.4));
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  float fog = clamp((distance(world.xyz, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x),
                    0.0, 1.0);
  if (uLit > 0.5) {
    float diffuse = max(dot(n, kToLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 shaded = iColour.rgb * (0.28 + 0.17 * sky + 0.62 * diffuse);
    vColour = vec4(mix(shaded, uSky, fog), 1.0);
  } else {
    vColour = vec4(iColour.rgb, iColour.a * (1.0 - fog));
  }
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() {
  fragColour = vColour;
}
)";

void putItem(float* out, const DrawItem& item) {
  std::copy(item.model.m.begin(), item.model.m.end(), out);
  auto normal = item.model.normalMatrix();
  std::copy(normal.begin(), normal.end(), out + 16);
  out[28] = item.colour.x;
  out[29] = item.colour.y;
  out[30] = item.colour.z;
  out[31] = item.alpha;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  shutdown();
}

bool SceneRenderer::init() {
  program_ = buildProgram(kVertexShader, kFragmentShader, "shader");
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  eyeUniform_ = glGetUniformLocation(program_, "uEye");
  lit_ = glGetUniformLocation(program_, "uLit");
  fogRange_ = glGetUniformLocation(program_, "uFogRange");
  skyColour_ = glGetUniformLocation(program_, "uSky");

  glGenBuffers(1, &instances_);
  for (int s = 0; s < kMeshSlots; ++s) {
    ShapeMesh mesh = s < kFirstCoarse ? ShapeMesh::make(static_cast<Shape>(s))
                     : s < kFirstTiny ? ShapeMesh::make(kCoarseShapes[s - kFirstCoarse], true)
                                      : ShapeMesh::make(kTinyShapes[s - kFirstTiny], Detail::Tiny);
    MeshBuffers& b = meshes_[static_cast<std::size_t>(s)];
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &b.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    for (GLuint loc = kModel; loc <= kColour; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }

  // Default ground grid: lines every 2 units over 200 x 200 units, a little above y = 0.
  std::vector<float> grid;
  constexpr int kHalfLines = 50;
  constexpr float kSpacing = 2, kExtent = kHalfLines * kSpacing, kLift = 0.02f;
  for (int i = -kHalfLines; i <= kHalfLines; ++i) {
    float c = static_cast<float>(i) * kSpacing;
    grid.insert(grid.end(), {c, kLift, -kExtent, 0, 1, 0, c, kLift, kExtent, 0, 1, 0});
    grid.insert(grid.end(), {-kExtent, kLift, c, 0, 1, 0, kExtent, kLift, c, 0, 1, 0});
  }
  gridVertices_ = static_cast<GLsizei>(grid.size() / 6);
  glGenVertexArrays(1, &gridVao_);
  glBindVertexArray(gridVao_);
  glGenBuffers(1, &gridVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, gridVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::shutdown() {
  for (MeshBuffers& b : meshes_) {
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
    if (b.vbo) glDeleteBuffers(1, &b.vbo);
    if (b.ibo) glDeleteBuffers(1, &b.ibo);
    b = {};
  }
  if (instances_) glDeleteBuffers(1, &instances_);
  if (gridVao_) glDeleteVertexArrays(1, &gridVao_);
  if (gridVbo_) glDeleteBuffers(1, &gridVbo_);
  if (program_) glDeleteProgram(program_);
  instances_ = gridVao_ = gridVbo_ = program_ = 0;
}

void SceneRenderer::draw(engine::Runtime& runtime, int x, int y, int width, int height) {
  collect(runtime);
  draw(frame_, x, y, width, height);
}

void SceneRenderer::collect(engine::Runtime& runtime) {
  if (!helpers_) helpers_ = std::make_unique<CollectHelpers>(CollectHelpers::suggested());
  SceneCollector::collect(runtime, frame_, *helpers_, parts_);
}

void SceneRenderer::draw(const SceneFrame& frame, int x, int y, int width, int height) {
  lastDrawn_ = 0;
  if (!program_ || width <= 0 || height <= 0) return;
  glViewport(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glClearColor(kSkyColour[0], kSkyColour[1], kSkyColour[2], 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const SceneView& v = frame.view;
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  Mat4 viewProjection = Mat4::perspective(v.fieldOfView, aspect, v.nearPlane, v.farPlane) * v.view;
  lastViewProjection_ = viewProjection;
  float fogEnd = std::min(v.farPlane, 600.0f);
  float fogStart = std::min(150.0f, fogEnd * 0.4f);

  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m.data());
  setFrustum(viewProjection);
  glUniform3f(eyeUniform_, v.eye.x, v.eye.y, v.eye.z);
  eye_ = v.eye;
  glUniform2f(fogRange_, fogStart, fogEnd);
  glUniform3f(skyColour_, kSkyColour[0], kSkyColour[1], kSkyColour[2]);
  glUniform1f(lit_, 1);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes are wound outward in the engine's left-handed space; the flip into OpenGL's
  // right-handed eye space makes outward faces clockwise on screen.
  glFrontFace(GL_CW);

  if (!frame.hasGround) drawGround();
  drawBatches(frame.opaque);

  if (!frame.translucent.empty()) {
    glUniform1f(lit_, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    drawBatches(frame.translucent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

void SceneRenderer::drawGround() {
  if (ground_.empty()) {
    DrawItem ground;
    ground.shape = Shape::Plane;
    ground.model = Mat4::trs({}, {}, {40, 1, 40});
    ground.colour = {0.36f, 0.40f, 0.36f};
    ground_.push_back(ground);
  }
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  drawBatches(ground_);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // The grid's instance attributes are constant: identity placement, a dark line colour.
  glBindVertexArray(gridVao_);
  const Mat4 identity;
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttrib4fv(kModel + c, &identity.m[static_cast<std::size_t>(c) * 4]);
  glVertexAttrib3f(kNormalMatrix, 1, 0, 0);
  glVertexAttrib3f(kNormalMatrix + 1, 0, 1, 0);
  glVertexAttrib3f(kNormalMatrix + 2, 0, 0, 1);
  glVertexAttrib4f(kColour, 0.22f, 0.25f, 0.22f, 1);
  glDrawArrays(GL_LINES, 0, gridVertices_);
}

void SceneRenderer::drawBatches(const std::vector<DrawItem>& items) {
  if (items.empty()) return;
  for (auto& list : byShape_) list.clear();
  for (const DrawItem& item : items)
    if (int slot = meshSlot(item); slot >= 0) {
      const auto& m = item.model.m;
      const float distance = (engine::Vec3{m[12], m[13], m[14]} - eye_).lengthSquared();
      byShape_[static_cast<std::size_t>(slot)].push_back({distance, &item});
    }
  // Near to far, so the depth test rejects hidden fragments before they are shaded; planes
  // (usually the ground, behind everything) come last by drawing order.
  for (auto& list : byShape_)
    std::sort(list.begin(), list.end(),
              [](const Placed& a, const Placed& b) { return a.distance < b.distance; });

  std::size_t drawn = 0;
  for (const auto& list : byShape_) drawn += list.size();
  if (drawn == 0) return;
  lastDrawn_ += drawn;
  staging_.resize(drawn * kInstanceFloats);
  std::size_t at = 0;
  for (std::size_t s : kDrawOrder)
    for (const Placed& p : byShape_[s]) putItem(&staging_[at++ * kInstanceFloats], *p.item);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Orphan the previous contents so the driver need not wait for draws still reading them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
                  staging_.data());

  std::size_t first = 0;
  for (std::size_t s : kDrawOrder) {
    const auto& list = byShape_[s];
    if (list.empty()) continue;
    glBindVertexArray(meshes_[s].vao);
    setInstanceAttributes(first * kInstanceStride);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[s].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(list.size()));
    // The software rasterizer shades a batch's fragments on its own threads once it is handed
    // over, while the next batch's vertices are still being worked out here. Each hand-over
    // costs a pass over the framebuffer's tiles, so only large batches are handed over early.
    if (list.size() >= kFlushAfter) glFlush();
    first += list.size();
  }
}

void SceneRenderer::setFrustum(const Mat4& m) {
  // Each clip plane is the last row of the matrix plus or minus one of the others.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      float sign = side == 0 ? 1.0f : -1.0f;
      std::array<float, 4> p;
      for (int c = 0; c < 4; ++c)
        p[static_cast<std::size_t>(c)] = m.at(3, c) + sign * m.at(axis, c);
      float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (length > 0)
        for (float& v : p) v /= length;
      frustum_[static_cast<std::size_t>(axis) * 2 + static_cast<std::size_t>(side)] = p;
    }
}

int SceneRenderer::meshSlot(const DrawItem& item) const {
  // A bounding sphere: the shape's own radius times the longest axis of its placement.
  static constexpr float kRadius[kShapeCount] = {0.87f, 0.5f, 1.12f, 1.0f, 7.08f};
  const auto& m = item.model.m;
  float longest = 0;
  for (int c = 0; c < 3; ++c) {
    const float* col = &m[static_cast<std::size_t>(c) * 4];
    longest = std::max(longest, col[0] * col[0] + col[1] * col[1] + col[2] * col[2]);
  }
  float radius = kRadius[static_cast<int>(item.shape)] * std::sqrt(longest);
  for (const auto& p : frustum_)
    if (p[0] * m[12] + p[1] * m[13] + p[2] * m[14] + p[3] < -radius * kCullMargin) return -1;
  const int shape = static_cast<int>(item.shape);
  if (!hasCoarseMesh(item.shape)) return shape;
  const engine::Vec3 centre{m[12], m[13], m[14]};
  const float away = (centre - eye_).lengthSquared();
  const float tiny = radius / kTinyBelow;
  if (hasTinyMesh(item.shape) && away > tiny * tiny)
    return kFirstTiny + (item.shape == Shape::Sphere ? 0 : 1);
  const float coarse = radius / kCoarseBelow;
  return away > coarse * coarse ? kFirstCoarse + shape - 1 : shape;
}

void SceneRenderer::setInstanceAttributes(std::size_t byteOffset) {
  auto at = [byteOffset](std::size_t floats) {
    return reinterpret_cast<const void*>(byteOffset + floats * sizeof(float));
  };
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          at(static_cast<std::size_t>(c) * 4));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                          at(16 + c * 4));
  glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(28));
}

}  // namespace app
