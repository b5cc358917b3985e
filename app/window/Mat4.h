#pragma once
// Column-major 4x4 matrices for the window front end's drawing: object placement, the camera's
// view and the perspective projection, in OpenGL's clip conventions. The engine's space has +Z
// forward (left-handed); `view` turns it into OpenGL's right-handed eye space looking down -Z.

#include <array>

#include "engine/Math.h"

namespace app {

/// A 4x4 matrix, column-major (`m[column * 4 + row]`), as OpenGL reads it.
struct Mat4 {
  /// The elements, column after column.
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  /// The identity.
  static Mat4 identity() { return {}; }
  /// Translation, then rotation, then scale applied to a point (T * R * S).
  static Mat4 trs(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
  /// World-to-eye matrix of a viewer at `eye` turned by `rotation` (engine +Z is its forward).
  static Mat4 view(engine::Vec3 eye, engine::Quat rotation);
  /// OpenGL perspective projection; `fovY` in degrees.
  static Mat4 perspective(float fovY, float aspect, float near, float far);

  /// Element at row `r`, column `c`.
  float at(int r, int c) const {
    return m[static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(r)];
  }
  /// Matrix product.
  Mat4 operator*(const Mat4& o) const;
  /// Transforms a point (w = 1, no perspective divide).
  engine::Vec3 transformPoint(engine::Vec3 p) const;
  /// Columns of the inverse transpose of the upper 3x3 (for normals), each padded to 4 floats;
  /// a singular matrix gives the upper 3x3 itself.
  std::array<float, 12> normalMatrix() const;
};

}  // namespace app
