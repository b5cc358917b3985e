#pragma once
// Pictures of the window: the back buffer of the current GL context read before it is swapped
// (so the picture is exactly the frame about to be shown), turned top row first, and written as
// an RGB PNG. The window app calls `capture` for `--screenshot`; tests read pixels directly.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// Reads and writes window pictures.
class Screenshot {
 public:
  /// The back buffer's pixels, RGB, top row first (`width * height * 3` bytes).
  static std::vector<std::uint8_t> readBackBuffer(int width, int height);
  /// Writes RGB pixels (top row first) as a PNG; false, logged, when it cannot.
  static bool writePng(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgb);
  /// Reads the back buffer and writes it to `path`.
  static bool capture(const std::string& path, int width, int height);
};

}  // namespace app
