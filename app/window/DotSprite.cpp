#include "app/window/DotSprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace app {

namespace {

constexpr int kTexels = 32;
constexpr std::size_t kTexelCount = std::size_t{kTexels} * kTexels;

/// Coverage of a one-pixel soft edge at signed distance `outside` (pixels, negative inside).
float coverage(float outside) {
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

}  // namespace

DotSprite::~DotSprite() {
  shutdown();
}

bool DotSprite::init() {
  // Texel centres in canvas pixels from the dot's centre, at scale 1.
  const float half = kHalfSide * kRadius;
  const float perTexel = 2 * half / kTexels;
  std::array<std::uint8_t, kTexelCount * 4> texels{};
  for (int y = 0; y < kTexels; ++y)
    for (int x = 0; x < kTexels; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) * perTexel - half;
      const float dy = (static_cast<float>(y) + 0.5f) * perTexel - half;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The filled disc, then the outline over it.
      const float fill = coverage(d - kRadius) * static_cast<float>(kFill[3]) / 255.0f;
      const float edge =
          coverage(std::fabs(d - kRadius) - kOutline / 2) * static_cast<float>(kEdge[3]) / 255.0f;
      const float alpha = edge + fill * (1 - edge);
      std::uint8_t* t = &texels[(static_cast<std::size_t>(y) * kTexels + x) * 4];
      for (std::size_t c = 0; c < 3; ++c) {
        // Straight (not premultiplied) colour; fully clear texels take the outline's colour so
        // that filtering at the rim does not pull in another one.
        const auto edgeColour = static_cast<float>(kEdge[c]);
        const auto fillColour = static_cast<float>(kFill[c]);
        const float premultiplied = edgeColour * edge + fillColour * fill * (1 - edge);
        const float straight = alpha > 0 ? premultiplied / alpha : edgeColour;
        t[c] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 255.0f)));
      }
      t[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  glGenTextures(1, &texture_);
  if (!texture_) return false;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexels, kTexels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return true;
}

void DotSprite::shutdown() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
}

}  // namespace app
