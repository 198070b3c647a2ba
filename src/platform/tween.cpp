/*
 * Steps timed changes of element properties, held as one list of tweens that Advance walks in
 * creation order. The starters read the present value and go through Add, which queues a tween or,
 * under reduced motion, writes a move or scale straight away. Shake also computes its offsets up
 * front into an array shared by the shakes, each owning the run given by firstOffset and
 * offsetCount. Ending a tween here means nulling its target, then purging the list, then calling
 * CompactOffsets, in that order.
 */
#include "tween.hpp"

#include <algorithm>
#include <cmath>

#include "element.hpp"
#include "engine.hpp"

namespace ss {

// The fixed seed makes shakes repeat from run to run until Seed is called.
TweenSystem::TweenSystem() : rng_(1) {
  tweens_.reserve(256);
  offsets_.reserve(1024);
}

namespace {
bool Moves(TweenProp p) {
  return p == TweenProp::Move || p == TweenProp::MoveX || p == TweenProp::Scale;
}
// Relies on the shake values standing last in TweenProp, as Advance and CompactOffsets do: a new
// property that is no shake must go before ShakePosition.
bool Shakes(TweenProp p) { return p >= TweenProp::ShakePosition; }
}  // namespace

// n may be at most 4, the room in from and to. The tween keeps a bare pointer, so the element must
// outlive it.
void TweenSystem::Add(Element& e, TweenProp prop, const float* from, const float* to, int n,
                      float duration) {
  Tween t{};
  t.target = &e;
  t.prop = prop;
  for (int i = 0; i < n; ++i) {
    t.from[i] = from[i];
    t.to[i] = to[i];
  }
  t.duration = std::max(0.0f, duration);
  if (reducedMotion_ && Moves(prop)) {
    // Lands at once, as if placed: what was moving this property stops first.
    End(e, prop == TweenProp::Scale ? TweenProp::Scale : TweenProp::Move);
    Write(t, 1);
    return;
  }
  tweens_.push_back(t);
}

void TweenSystem::SetReducedMotion(bool on) {
  reducedMotion_ = on;
  if (!on) return;
  // Landing in list order keeps the rule that the last one created wins: a Move to x = 100
  // followed by a MoveX to 50 leaves x at 50.
  for (Tween& t : tweens_) {
    if (Moves(t.prop)) {
      Write(t, 1);
    } else if (Shakes(t.prop)) {
      t.elapsed = t.duration;
      WriteShake(t);  // back where it began
    } else {
      continue;
    }
    t.target = nullptr;
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.target == nullptr; });
  CompactOffsets();
}

void TweenSystem::Move(Element& e, Vec3 to, float d) {
  const float f[3] = {e.position.x, e.position.y, e.position.z}, t[3] = {to.x, to.y, to.z};
  Add(e, TweenProp::Move, f, t, 3, d);
}
void TweenSystem::MoveX(Element& e, float x, float d) {
  const float f[1] = {e.position.x}, t[1] = {x};
  Add(e, TweenProp::MoveX, f, t, 1, d);
}
void TweenSystem::Scale(Element& e, Vec3 to, float d) {
  const float f[3] = {e.scale.x, e.scale.y, e.scale.z}, t[3] = {to.x, to.y, to.z};
  Add(e, TweenProp::Scale, f, t, 3, d);
}
void TweenSystem::ImageColor(Element& e, Color to, float d) {
  if (!e.image) return;
  const Color c = e.image->color;
  const float f[4] = {c.r, c.g, c.b, c.a}, t[4] = {to.r, to.g, to.b, to.a};
  Add(e, TweenProp::ImageColor, f, t, 4, d);
}
void TweenSystem::CaptionColor(Element& e, Color to, float d) {
  if (!e.caption) return;
  const Color c = e.caption->color;
  const float f[4] = {c.r, c.g, c.b, c.a}, t[4] = {to.r, to.g, to.b, to.a};
  Add(e, TweenProp::CaptionColor, f, t, 4, d);
}
void TweenSystem::Fill(Element& e, float to, float d) {
  if (!e.image) return;
  const float f[1] = {e.image->fillAmount}, t[1] = {to};
  Add(e, TweenProp::Fill, f, t, 1, d);
}

// `which` must be one of the three shake values. Those are never caught by Moves, so Add is sure
// to push and back() below is the new tween.
void TweenSystem::Shake(Element& e, TweenProp which, float duration, const ShakeParams& p) {
  if (reducedMotion_) return;
  const Vec3 base = which == TweenProp::ShakePosition ? e.position
                    : which == TweenProp::ShakeScale  ? e.scale
                                                      : e.rotation;
  const float f[3] = {base.x, base.y, base.z};
  Add(e, which, f, f, 3, duration);
  Tween& t = tweens_.back();
  t.snapping = p.snapping;
  t.firstOffset = static_cast<uint32_t>(offsets_.size());
  // About vibrato x duration offsets; the last one is zero so the shake ends where it began.
  const int count = std::max(2, static_cast<int>(std::lround(p.vibrato * duration)));
  // The distribution needs its lower bound no higher than its upper one, so randomness must not be
  // negative.
  std::uniform_real_distribution<float> turn(-p.randomness, p.randomness);
  std::uniform_real_distribution<float> first(0.0f, 360.0f);
  float angle = first(rng_);
  for (int i = 0; i < count - 1; ++i) {
    // count is at least 2, so the divisor is never zero. With vibrato 10 and duration 0.5 count is
    // 5, and the fades are 1, 0.75, 0.5 and 0.25 before the closing zero.
    const float fade = p.fadeOut ? 1.0f - static_cast<float>(i) / (count - 1) : 1.0f;
    const float rad = angle * 3.14159265f / 180.0f;
    // Each shake flips to the opposite side, turned by up to the randomness.
    Vec3 o{std::cos(rad) * p.strength.x, std::sin(rad) * p.strength.y,
           (i % 2 ? -1.0f : 1.0f) * p.strength.z};
    o = o * fade;
    if (p.snapping) o = {std::round(o.x), std::round(o.y), std::round(o.z)};
    offsets_.push_back(o);
    angle += 180.0f + turn(rng_);
  }
  offsets_.push_back({});
  t.offsetCount = static_cast<uint32_t>(count);
}

void TweenSystem::Write(const Tween& t, float k) {
  Element& e = *t.target;
  // At the end the target value is taken as it is, since Lerp could miss it by a rounding error.
  auto v = [&](int i) { return k >= 1.0f ? t.to[i] : Lerp(t.from[i], t.to[i], k); };
  switch (t.prop) {
    case TweenProp::Move:
      e.position = {v(0), v(1), v(2)};
      break;
    case TweenProp::MoveX:
      e.position.x = v(0);
      break;
    case TweenProp::Scale:
      e.scale = {v(0), v(1), v(2)};
      break;
    case TweenProp::ImageColor:
      if (e.image) e.image->color = {v(0), v(1), v(2), v(3)};
      break;
    case TweenProp::CaptionColor:
      if (e.caption) e.caption->color = {v(0), v(1), v(2), v(3)};
      break;
    case TweenProp::Fill:
      if (e.image) e.image->fillAmount = v(0);
      break;
    default:
      break;
  }
}

// Segment i runs from offset i - 1 (zero for the first) to offset i. With 5 offsets, halfway
// through the duration pos is 2.5, so i is 2 and the result lies midway between offsets 1 and 2.
void TweenSystem::WriteShake(const Tween& t) {
  const float k =
      t.elapsed >= t.duration - 1e-6 ? 1.0f : static_cast<float>(t.elapsed / t.duration);
  // Offsets are visited in linear time; easing a shake would bunch them at the start.
  const float pos = k * static_cast<float>(t.offsetCount);
  // At k = 1 pos equals offsetCount, one past the run, hence the clamp.
  const uint32_t i = std::min(static_cast<uint32_t>(pos), t.offsetCount - 1);
  const float frac = k >= 1.0f ? 1.0f : pos - static_cast<float>(i);
  const Vec3 prev = i == 0 ? Vec3{} : offsets_[t.firstOffset + i - 1];
  Vec3 off = Lerp(prev, offsets_[t.firstOffset + i], frac);
  // Blending two whole offsets gives fractions again, so rounding them in Shake is not enough.
  if (t.snapping) off = {std::round(off.x), std::round(off.y), std::round(off.z)};
  // Added to the stored start value, not the present one, so offsets do not pile up from step to
  // step.
  const Vec3 out = Vec3{t.from[0], t.from[1], t.from[2]} + off;
  Element& e = *t.target;
  if (t.prop == TweenProp::ShakePosition)
    e.position = out;
  else if (t.prop == TweenProp::ShakeScale)
    e.scale = out;
  else
    e.rotation = out;
}

// Not symmetric: setting Move matches a running MoveX, but setting MoveX leaves a running Move
// alone. Add therefore passes Move for both.
static bool SameProperty(TweenProp running, TweenProp set) {
  switch (set) {
    case TweenProp::Move:
      return running == TweenProp::Move || running == TweenProp::MoveX ||
             running == TweenProp::ShakePosition;
    case TweenProp::Scale:
      return running == TweenProp::Scale || running == TweenProp::ShakeScale;
    default:
      return running == set;
  }
}

void TweenSystem::End(const Element& e, TweenProp prop) {
  bool any = false;
  for (Tween& t : tweens_)
    if (t.target == &e && SameProperty(t.prop, prop)) {
      t.target = nullptr;
      any = true;
    }
  if (!any) return;
  std::erase_if(tweens_, [](const Tween& t) { return t.target == nullptr; });
  CompactOffsets();
}

void TweenSystem::Advance(float dt) {
  bool anyDone = false;
  for (Tween& t : tweens_) {
    t.elapsed += dt;
    // The tolerance keeps a sum that falls a hair short of the duration from costing another step.
    // A zero duration is done at once, which also avoids dividing by it below.
    const bool done = t.elapsed >= t.duration - 1e-6;
    if (t.prop >= TweenProp::ShakePosition) {
      WriteShake(t);
    } else {
      Write(t, done ? 1.0f : EaseOutQuad(static_cast<float>(t.elapsed / t.duration)));
    }
    if (done) {
      // Only marked here, because erasing would invalidate the loop's iterators.
      t.target = nullptr;
      anyDone = true;
    }
  }
  if (!anyDone) return;
  std::erase_if(tweens_, [](const Tween& t) { return t.target == nullptr; });
  CompactOffsets();
}

void TweenSystem::CompactOffsets() {
  // Shake offsets are appended as shakes start, so the live shakes' offsets lie in the order of
  // the tweens. After some ended, the live ones' move down over the gaps: with shakes that
  // follow one another for ever (idle motions, several out of step) the list stays as long as
  // the shakes running now need, and never outgrows the room made for it.
  uint32_t next = 0;
  for (Tween& t : tweens_) {
    if (t.prop < TweenProp::ShakePosition) continue;
    // next never passes firstOffset, so a run only moves towards the front and cannot overwrite
    // one still to be moved. If runs of 5, 8 and 5 lose the first, the others go from 5 to 0 and
    // from 13 to 8, leaving 13 entries.
    if (t.firstOffset != next)
      std::copy_n(offsets_.begin() + t.firstOffset, t.offsetCount, offsets_.begin() + next);
    t.firstOffset = next;
    next += t.offsetCount;
  }
  offsets_.resize(next);
}

void Place(Element& e, Vec3 position) {
  // Ends a position shake too, which would otherwise write its own start value plus an offset on
  // the next step.
  e.GetEngine().Tweens().End(e, TweenProp::Move);
  e.position = position;
}
void SetScale(Element& e, Vec3 scale) {
  e.GetEngine().Tweens().End(e, TweenProp::Scale);
  e.scale = scale;
}
void SetImageColor(Element& e, Color c) {
  if (!e.image) return;
  e.GetEngine().Tweens().End(e, TweenProp::ImageColor);
  e.image->color = c;
}
void SetCaptionColor(Element& e, Color c) {
  if (!e.caption) return;
  e.GetEngine().Tweens().End(e, TweenProp::CaptionColor);
  e.caption->color = c;
}
void SetFill(Element& e, float amount) {
  // Without an image nothing happens. A colour tween on the same image runs on, as only Fill is
  // ended.
  if (!e.image) return;
  e.GetEngine().Tweens().End(e, TweenProp::Fill);
  e.image->fillAmount = amount;
}

}  // namespace ss
