/*
 * Packs the bars into a flat float array, uploads it to one buffer and draws them all with a
 * single instanced call. The vertex shader builds each quad from its instance data, and the
 * fragment shader picks fill, track or panel per pixel. init must succeed before draw does
 * anything, and the GL objects live until shutdown. draw changes the viewport and leaves blending,
 * scissoring, depth testing and culling off, so a later pass must enable what it needs.
 */
#include "app/window/BarBatch.h"

#include "app/window/GlProgram.h"

namespace app {

namespace {

// Per instance: the track's corners (4 floats), then fill share and border (2).
constexpr std::size_t kInstanceFloats = 6;
// Six floats make 24 bytes per bar, with the shape pair starting at byte 16.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// These must equal the layout locations in the vertex shader.
constexpr GLuint kRect = 0, kShape = 1;

// The quad's corners come from the vertex index (a strip of four); positions are window pixels
// with y down, as the UI draws.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec2 iShape;
uniform vec2 uWindow;
out vec2 vPixel;
flat out vec4 vRect;
flat out vec2 vShape;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  // One pixel beyond the panel, for its soft edge.
  float grow = iShape.y + 1.0;
  vec2 pixel = mix(iRect.xy - grow, iRect.zw + grow, corner);
  vPixel = pixel;
  vRect = iRect;
  vShape = iShape;
  gl_Position = vec4(pixel.x / uWindow.x * 2.0 - 1.0, 1.0 - pixel.y / uWindow.y * 2.0, 0.0, 1.0);
}
)";

// Inside the track: fill or track colour, opaque. Around it: the panel, its corners rounded by
// the border with a one-pixel soft edge.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vPixel;
flat in vec4 vRect;
flat in vec2 vShape;
uniform vec4 uPanel;
uniform vec4 uTrack;
uniform vec4 uFill;
out vec4 fragColour;
void main() {
  vec2 p = vPixel;
  if (p.x >= vRect.x && p.x < vRect.z && p.y >= vRect.y && p.y < vRect.w) {
    float fillEnd = vRect.x + (vRect.z - vRect.x) * vShape.x;
    fragColour = p.x < fillEnd ? uFill : uTrack;
    return;
  }
  float radius = vShape.y;
  vec2 centre = (vRect.xy + vRect.zw) * 0.5;
  vec2 extent = (vRect.zw - vRect.xy) * 0.5 + radius;
  vec2 q = abs(p - centre) - (extent - radius);
  float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float coverage = clamp(0.5 - outside, 0.0, 1.0);
  if (coverage <= 0.0) discard;
  fragColour = vec4(uPanel.rgb, uPanel.a * coverage);
}
)";

}  // namespace

// Needs a current context if the GL objects still exist; after an explicit shutdown the handles
// are zero and nothing is deleted.
BarBatch::~BarBatch() {
  shutdown();
}

bool BarBatch::init() {
  program_ = buildProgram(kVertexShader, kFragmentShader, "bar shader");
  // A failed build leaves program_ at zero, which makes draw return early.
  if (!program_) return false;
  window_ = glGetUniformLocation(program_, "uWindow");
  panel_ = glGetUniformLocation(program_, "uPanel");
  track_ = glGetUniformLocation(program_, "uTrack");
  fill_ = glGetUniformLocation(program_, "uFill");

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &instances_);
  // The buffer must be bound before the attribute pointers are set, because each pointer records
  // the buffer bound at that moment in the vertex array. draw can then bind the vertex array
  // alone.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(kRect);
  glVertexAttribPointer(kRect, 4, GL_FLOAT, GL_FALSE, kInstanceStride, nullptr);
  // A divisor of 1 advances the attribute once per bar instead of once per vertex, so all four
  // corners read the same values.
  glVertexAttribDivisor(kRect, 1);
  glEnableVertexAttribArray(kShape);
  glVertexAttribPointer(kShape, 2, GL_FLOAT, GL_FALSE, kInstanceStride,
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(kShape, 1);
  glBindVertexArray(0);
  return true;
}

void BarBatch::shutdown() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (instances_) glDeleteBuffers(1, &instances_);
  if (program_) glDeleteProgram(program_);
  // Zeroed handles make a second call harmless and let init start afresh.
  vao_ = instances_ = program_ = 0;
}

void BarBatch::draw(const std::vector<BarQuad>& bars, float windowWidth, float windowHeight,
                    int drawableWidth, int drawableHeight, engine::Vec2 clipMin,
                    engine::Vec2 clipMax, const float (&panel)[4], const float (&track)[4],
                    const float (&fill)[4]) {
  if (!program_ || bars.empty() || windowWidth <= 0 || windowHeight <= 0) return;
  staging_.clear();
  // The order must match the attribute layout set in init. With a track from x = 100 to 200 and a
  // fraction of 0.25, the shader fills up to x = 125.
  for (const BarQuad& b : bars)
    staging_.insert(staging_.end(), {b.min.x, b.min.y, b.max.x, b.max.y, b.fraction, b.border});
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // New storage is given to the same buffer name, so the vertex array's pointers remain valid
  // whatever the number of bars.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
               staging_.data(), GL_STREAM_DRAW);

  // The clip rectangle in framebuffer pixels, from the bottom-left.
  const float sx = static_cast<float>(drawableWidth) / windowWidth;
  const float sy = static_cast<float>(drawableHeight) / windowHeight;
  const auto left = static_cast<GLint>(clipMin.x * sx);
  // GL measures the scissor box from the bottom, so the clip's lower edge is flipped. With a
  // framebuffer 1440 high, sy = 2 and clipMax.y = 700, bottom is 1440 - 1400 = 40.
  const auto bottom = static_cast<GLint>(static_cast<float>(drawableHeight) - clipMax.y * sy);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glEnable(GL_SCISSOR_TEST);
  glScissor(left, bottom, static_cast<GLsizei>((clipMax.x - clipMin.x) * sx),
            static_cast<GLsizei>((clipMax.y - clipMin.y) * sy));
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own source factor of one, so it is not multiplied by itself: a half-clear panel
  // over an opaque pixel keeps alpha 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  // The program must be in use first, because the uniform calls act on the current program.
  glUseProgram(program_);
  glUniform2f(window_, windowWidth, windowHeight);
  glUniform4fv(panel_, 1, panel);
  glUniform4fv(track_, 1, track);
  glUniform4fv(fill_, 1, fill);
  glBindVertexArray(vao_);
  // Four strip vertices are drawn per bar, and instances blend in array order, so a later bar
  // covers an earlier one.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(bars.size()));
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace app
