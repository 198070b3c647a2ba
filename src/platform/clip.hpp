// Clips (keyframed animations of an element and its descendants) and easing curves.
#pragma once
#include <string>
#include <vector>

namespace ss {

enum class ClipProp : uint8_t {
  PosX,
  PosY,
  RotZ,
  ScaleX,
  ScaleY,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Fill,
  Active
};

struct ClipKey {
  float time;
  float value;
};

struct ClipTrack {
  std::string path;  // child indexes from the animated element, "2/0"; empty for itself
  ClipProp prop;
  std::vector<ClipKey> keys;  // sorted by time; values between keys are linear, Active steps
  float Sample(float t) const;
};

struct Clip {
  std::string name;
  float length = 1;
  bool loop = true;  // otherwise it holds its last frame
  std::vector<ClipTrack> tracks;
};

struct CurveKey {
  float time, value, inTangent, outTangent;
};

// A Hermite curve through keys with tangents, as drawn in a curve editor.
struct Curve {
  std::vector<CurveKey> keys;
  float Evaluate(float t) const;
};

}  // namespace ss
