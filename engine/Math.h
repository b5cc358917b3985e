#pragma once
// Vectors and quaternions in the game's conventions: +Y up, +Z forward, +X right; Euler angles in
// degrees, applied about Z, then X, then Y (so a rotation of (x, y, z) is yaw(y) * pitch(x) *
// roll(z)). Positive yaw turns +Z toward +X.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// Two-component vector (UI positions and sizes, screen points).
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

/// Three-component vector (positions, directions, scales, Euler angles).
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float lengthSquared() const { return x * x + y * y + z * z; }
  /// Unit vector in the same direction; the zero vector stays zero.
  Vec3 normalized() const {
    float l = length();
    return l > 1e-8f ? *this / l : Vec3{};
  }
};

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Component-wise product (scaling).
constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

/// Unit quaternion rotation (x, y, z vector part, w scalar part).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {}; }

  /// Rotation by `degrees` about `axis` (need not be unit length; a zero axis gives identity).
  static Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    if (n.lengthSquared() == 0) return {};
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }

  /// Rotation from Euler angles in degrees (about Z, then X, then Y).
  static Quat euler(Vec3 deg) {
    return angleAxis(deg.y, Vec3::up()) * angleAxis(deg.x, Vec3::right()) *
           angleAxis(deg.z, Vec3::forward());
  }
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }

  /// Euler angles in degrees, each in [0, 360), such that `euler(eulerAngles())` is this rotation.
  Vec3 eulerAngles() const {
    // In half angles, yaw * pitch * roll has
    //   (w + x, y - z) = (cos p + sin p) * (cos(yaw - roll), sin(yaw - roll))
    //   (w - x, y + z) = (cos p - sin p) * (cos(yaw + roll), sin(yaw + roll)),
    // so each angle comes from terms that stay well-conditioned at every pitch.
    float plus = std::hypot(w + x, y - z);   // 0 looking straight up (pitch -90)
    float minus = std::hypot(w - x, y + z);  // 0 looking straight down (pitch 90)
    float pitch = std::atan2(2.0f * (w * x - y * z), plus * minus);
    float halfDiff = std::atan2(y - z, w + x);
    float halfSum = std::atan2(y + z, w - x);
    // Straight down only yaw - roll is defined, straight up only yaw + roll: it all goes in yaw.
    if (minus < 1e-6f * plus) {
      halfSum = halfDiff;
    } else if (plus < 1e-6f * minus) {
      halfDiff = halfSum;
    }
    float yaw = halfSum + halfDiff;
    float roll = halfSum - halfDiff;
    auto wrap = [](float rad) {
      float d = std::fmod(rad * kRadToDeg, 360.0f);
      if (d < 0) d += 360.0f;
      if (d >= 360.0f) d -= 360.0f;
      return d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
  }

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Rotates a vector.
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  /// Inverse of a unit quaternion.
  constexpr Quat inverse() const { return conjugate(); }
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }

  /// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as
  /// possible. A zero forward gives identity.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up()) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() == 0) return {};
    Vec3 r = cross(up, f).normalized();
    if (r.lengthSquared() == 0) {
      // Forward parallel to up: pick any right axis perpendicular to forward.
      r = cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f).normalized();
      r = cross(f, r).normalized();
      r = cross(r, f).normalized();
    }
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0) {
      float s = std::sqrt(trace + 1.0f) * 2.0f;
      q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
      float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
      q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
      float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
      q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
      float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
      q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
  }
};

constexpr float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Angle in degrees between two rotations.
inline float angleBetween(Quat a, Quat b) {
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

/// Spherical interpolation along the shorter arc.
inline Quat slerp(Quat a, Quat b, float t) {
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return q.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

inline float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
/// Moves `current` toward `target` by at most `maxDelta`.
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

}  // namespace engine
