// Small value types shared by the whole engine: vectors, colours, a 2D affine transform.
#pragma once
#include <algorithm>
#include <cmath>

namespace ss {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

// RGBA, each channel in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  // Multiplies channel by channel, alpha included, so white at full alpha leaves the other colour
  // unchanged and factors within 0..1 give a product within 0..1.
  friend Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
  }
};

// t is not clamped: from 0 to 10, t = 1.5 gives 15. Callers that must stay between the ends pass t
// through Clamp01 first.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Column-major 2x3 affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then rotates, then moves. With rotDeg = 90 and unit scale, (1, 0) turns to (0,
  // 1) before pos is added. The z of pos and scale is ignored.
  static Affine Local(const Vec3& pos, float rotDeg, const Vec3& scale) {
    const float r = rotDeg * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
  }
  // The right operand acts first, so a parent goes on the left of its child. A move by 10 times a
  // scale by 2 takes x = 1 to 12; swapped, it gives 22.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Returns false when the transform collapses space (a zero scale).
  bool InverseApply(Vec2 p, Vec2& out) const {
    const float det = a * d - b * c;
    // The determinant is the area factor, so one zero axis is enough to fail. out is then left
    // untouched.
    if (std::fabs(det) < 1e-12f) return false;
    const float x = p.x - tx, y = p.y - ty;
    out = {(d * x - c * y) / det, (-b * x + a * y) / det};
    return true;
  }
};

}  // namespace ss
