// Tweens: property animations stepped once a frame on scaled time.
//
// A tween reads its start value when created, starts at once, eases out quadratically
// (f(t) = 1 - (1 - t)^2), ignores its target's active flag, outlives the routine that made it
// and ends on exactly its end value. Tweens on one property all apply, in creation order, so
// the one created last wins. A zero duration snaps to the end value on the next step.
//
// With reduced motion on, a move or scale lands on its end value at once (no tween is made,
// and any running move or scale of that property ends), and a shake does nothing; colour and
// fill tweens, which fade rather than move, run as usual. Turning it on lands every running
// move and scale and ends every shake where it began.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "math.hpp"

namespace ss {

class Element;

inline float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

enum class TweenProp : uint8_t {
  Move,
  MoveX,
  Scale,
  ImageColor,
  CaptionColor,
  Fill,
  ShakePosition,
  ShakeScale,
  ShakeRotation
};

struct ShakeParams {
  Vec3 strength;
  int vibrato = 10;       // shakes a second
  float randomness = 90;  // degrees the direction may turn between shakes
  bool fadeOut = true;
  bool snapping = false;  // round offsets to whole pixels
};

class TweenSystem {
 public:
  TweenSystem();
  void Seed(uint32_t seed) { rng_.seed(seed); }
  void SetReducedMotion(bool on);
  bool ReducedMotion() const { return reducedMotion_; }

  void Move(Element& e, Vec3 to, float duration);
  void MoveX(Element& e, float x, float duration);
  void Scale(Element& e, Vec3 to, float duration);
  void ImageColor(Element& e, Color to, float duration);
  void CaptionColor(Element& e, Color to, float duration);
  void Fill(Element& e, float to, float duration);
  void Shake(Element& e, TweenProp which, float duration, const ShakeParams& p);

  // Ends, where it stands, every running tween of `prop` on the element: a move or a move of x
  // (and a position shake) for Move, a scale or scale shake for Scale, the others alone.
  void End(const Element& e, TweenProp prop);

  void Advance(float scaledDt);
  void Clear() {
    tweens_.clear();
    offsets_.clear();
  }
  size_t Count() const { return tweens_.size(); }
  // True while any tween (or shake) runs on the element.
  bool Running(const Element& e) const {
    for (const Tween& t : tweens_)
      if (t.target == &e) return true;
    return false;
  }

 private:
  struct Tween {
    Element* target;
    TweenProp prop;
    float from[4];
    float to[4];
    float duration;
    double elapsed;        // summed frame steps; double so that 60 steps of 1/60 s reach 1 s
    uint32_t firstOffset;  // shakes: their offsets in offsets_
    uint32_t offsetCount;
    bool snapping;
  };
  void Add(Element& e, TweenProp prop, const float* from, const float* to, int n, float duration);
  void Write(const Tween& t, float k);
  void WriteShake(const Tween& t);
  void CompactOffsets();

  std::vector<Tween> tweens_;
  std::vector<Vec3> offsets_;
  std::mt19937 rng_;
  bool reducedMotion_ = false;
};

// Setting a property at once ends any running tween of that property on that element, so that a
// handler's reset or a routine's set-up holds instead of being undone by a tween still on its
// way. Tweens of other properties, and of other elements, run on.
void Place(Element& e, Vec3 position);
void SetScale(Element& e, Vec3 scale);
void SetImageColor(Element& e, Color c);
void SetCaptionColor(Element& e, Color c);
void SetFill(Element& e, float amount);

}  // namespace ss
