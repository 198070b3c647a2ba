/*
 * Looks up a track's or curve's value at a time by blending the two keys around it. The search is
 * binary, so keys must stay sorted by time; no keys give 0, and times outside them hold the
 * nearest end value.
 */
#include "clip.hpp"

#include <algorithm>

namespace ss {

float ClipTrack::Sample(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The end checks keep hi off both begin and end, so hi - 1 is valid.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const ClipKey& k) { return v < k.time; });
  auto lo = hi - 1;
  if (prop == ClipProp::Active) return lo->value;
  const float span = hi->time - lo->time;
  const float k = span > 0 ? (t - lo->time) / span : 1;
  return lo->value + (hi->value - lo->value) * k;
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const CurveKey& k) { return v < k.time; });
  const CurveKey& a = *(hi - 1);
  const CurveKey& b = *hi;
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the span.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace ss
