#include "idle_motions.hpp"

#include "platform/engine.hpp"

namespace ss {

// ---- BacteriaTailMovement

void BacteriaTailMovement::OnFirstActivate() { StartRoutine("_TailWiggle", _TailWiggle()); }

Routine BacteriaTailMovement::_TailWiggle() {
  Element& e = GetElement();
  TweenSystem& tweens = GetEngine().Tweens();
  // Each shake ends on the value it started from, so with the default lengths every period
  // starts from the rest pose and the tail never drifts.
  ShakeParams position;
  position.strength = {Strength, Strength, Strength};
  position.snapping = false;
  ShakeParams scale;
  scale.strength = {0.01f, 0.01f, 0.01f};
  ShakeParams rotation;
  rotation.strength = {1, 1, 1};  // degrees
  // The loop has no exit of its own. The wait at its end paces it; without that it would start
  // shakes forever and never hand control back.
  for (;;) {
    tweens.Shake(e, TweenProp::ShakePosition, Duration, position);
    tweens.Shake(e, TweenProp::ShakeScale, 1, scale);
    tweens.Shake(e, TweenProp::ShakeRotation, 1, rotation);
    co_await Wait(Duration);
  }
}

// Duration and Strength are not in the field list, so the tail runs on the defaults from the
// class.
const TypeInfo& BacteriaTailMovement::StaticType() {
  static const TypeInfo info{"BacteriaTailMovement",
                             [] { return static_cast<Behaviour*>(new BacteriaTailMovement); },
                             {},
                             {}};
  return info;
}

// ---- RotateAmbulanceWheel

// With reduced motion the wheels and spinners hold still.
void RotateAmbulanceWheel::Update() {
  if (!GetEngine().ReducedMotion()) GetElement().rotation.z -= kSpeed * GetEngine().DeltaTime();
}

const TypeInfo& RotateAmbulanceWheel::StaticType() {
  static const TypeInfo info{"RotateAmbulanceWheel",
                             [] { return static_cast<Behaviour*>(new RotateAmbulanceWheel); },
                             {},
                             {}};
  return info;
}

// ---- RotateAround

void RotateAround::Update() {
  if (!GetEngine().ReducedMotion()) GetElement().rotation.z += Speed * GetEngine().DeltaTime();
}

const TypeInfo& RotateAround::StaticType() {
  using T = RotateAround;
  static const TypeInfo info{"RotateAround",
                             [] { return static_cast<Behaviour*>(new RotateAround); },
                             {SS_FIELD(T, Speed, Float)},
                             {}};
  return info;
}

}  // namespace ss
