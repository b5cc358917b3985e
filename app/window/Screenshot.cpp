/*
 * Saves the back buffer as a PNG: `capture` reads the pixels, flips them to top row first, and
 * hands them to `writePng`, which checks their size and logs the outcome.
 */
#include "app/window/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>

#include "app/window/Gl.h"
#include "engine/Log.h"

namespace app {

// Needs a current GL context, and must run before the buffers are swapped, as the back buffer's
// contents are undefined afterwards.
std::vector<std::uint8_t> Screenshot::readBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const auto row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glReadBuffer(GL_BACK);
  // The default alignment of 4 would pad rows: at width 5, 15 bytes become 16, and the read would
  // overrun `pixels`.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's first row is the bottom one.
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom;
       ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  return pixels;
}

bool Screenshot::writePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgb) {
  // Also catches the empty result `readBackBuffer` gives for a size that isn't positive, so
  // `capture` needs no check of its own.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    engine::log("Window: screenshot '" + path + "' has no picture to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    engine::log("Window: could not write screenshot '" + path + "'");
    return false;
  }
  engine::log("Window: screenshot written to '" + path + "' (" + std::to_string(width) + "x" +
              std::to_string(height) + ")");
  return true;
}

bool Screenshot::capture(const std::string& path, int width, int height) {
  return writePng(path, width, height, readBackBuffer(width, height));
}

}  // namespace app
