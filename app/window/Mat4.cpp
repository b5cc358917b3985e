#include "app/window/Mat4.h"

#include <cmath>

namespace app {

Mat4 Mat4::trs(engine::Vec3 p, engine::Quat q, engine::Vec3 s) {
  // Columns of the rotation matrix are the rotated unit axes.
  engine::Vec3 x = q * engine::Vec3{1, 0, 0};
  engine::Vec3 y = q * engine::Vec3{0, 1, 0};
  engine::Vec3 z = q * engine::Vec3{0, 0, 1};
  Mat4 r;
  r.m = {x.x * s.x, x.y * s.x, x.z * s.x, 0, y.x * s.y, y.y * s.y, y.z * s.y, 0,
         z.x * s.z, z.y * s.z, z.z * s.z, 0, p.x,       p.y,       p.z,       1};
  return r;
}

Mat4 Mat4::view(engine::Vec3 eye, engine::Quat rotation) {
  // Rows of the inverse rotation are the camera's axes; the third row is negated so that the
  // camera's forward (+Z) becomes OpenGL's -Z.
  engine::Vec3 right = rotation * engine::Vec3{1, 0, 0};
  engine::Vec3 up = rotation * engine::Vec3{0, 1, 0};
  engine::Vec3 fwd = rotation * engine::Vec3{0, 0, 1};
  Mat4 v;
  v.m = {right.x,
         up.x,
         -fwd.x,
         0,
         right.y,
         up.y,
         -fwd.y,
         0,
         right.z,
         up.z,
         -fwd.z,
         0,
         -engine::dot(right, eye),
         -engine::dot(up, eye),
         engine::dot(fwd, eye),
         1};
  return v;
}

Mat4 Mat4::perspective(float fovY, float aspect, float near, float far) {
  float f = 1.0f / std::tan(fovY * engine::kDegToRad * 0.5f);
  Mat4 p;
  p.m = {f / aspect,
         0,
         0,
         0,
         0,
         f,
         0,
         0,
         0,
         0,
         (far + near) / (near - far),
         -1,
         0,
         0,
         2 * far * near / (near - far),
         0};
  return p;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
      r.m[static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(row)] = sum;
    }
  return r;
}

engine::Vec3 Mat4::transformPoint(engine::Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

std::array<float, 12> Mat4::normalMatrix() const {
  float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  if (std::fabs(det) < 1e-12f) return {a, d, g, 0, b, e, h, 0, c, f, i, 0};
  // The inverse transpose is the cofactor matrix over the determinant (row by row: A B C,
  // D E F, G H I).
  float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
  float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
  float k = 1.0f / det;
  return {A * k, D * k, G * k, 0, B * k, E * k, H * k, 0, C * k, F * k, I * k, 0};
}

}  // namespace app
