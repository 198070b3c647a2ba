/*
 * Animates fill amounts in two ways: the thermometer adds frame time to its images by hand, while
 * the monitor trace leaves each beat to a fill tween. A beat ends by starting the next one, and
 * the shared name "PulseAnim" lets OnHide or a restart stop the chain.
 */
#include "thermometer_pulse.hpp"

#include "platform/engine.hpp"

namespace ss {

// ---- ThermometerFill

void ThermometerFill::fillThermometer() { StartRoutine("_fillThermometer", _fillThermometer()); }

Routine ThermometerFill::_fillThermometer() {
  co_await NextFrame();
  // Each part fills from where it stands by the frame's scaled time; the top starts in the frame
  // that finds the bottom full.
  for (Image* part : {Bottom, Top}) {
    // Either part may be left unset; the other still fills.
    if (!part) continue;
    while (part->fillAmount < 1) {
      part->fillAmount += GetEngine().DeltaTime();
      co_await NextFrame();
    }
    // The last step usually overshoots, for example 0.99 + 0.017 = 1.007, so the fill is set to
    // exactly 1.
    part->fillAmount = 1;
  }
  co_await Wait(1);

  if (GetElement().animator) GetElement().animator->SetEnabled(true);
}

const TypeInfo& ThermometerFill::StaticType() {
  using T = ThermometerFill;
  static const TypeInfo info{"ThermometerFill",
                             [] { return static_cast<Behaviour*>(new ThermometerFill); },
                             {SS_FIELD(T, Bottom, Image), SS_FIELD(T, Top, Image)},
                             {SS_OP(T, fillThermometer)}};
  return info;
}

// ---- MonitorPulseAnim

void MonitorPulseAnim::OnShow() {
  Element* child = GetElement().Child(0);
  Element* grandchild = child ? child->Child(0) : nullptr;
  // Stays null when the child, the grandchild or its image is absent; the beats then run without
  // drawing.
  Pulse = grandchild && grandchild->image ? grandchild->image.get() : nullptr;
}

void MonitorPulseAnim::OnHide() {
  StopCoroutine("PulseAnim");
  GetEngine().Log("stopped PulseAnim");
  if (Pulse) SetFill(*Pulse->owner, 0);
}

void MonitorPulseAnim::startPulseRate() {
  StopCoroutine("PulseAnim");
  StartCoroutine("PulseAnim", PulseAnim());
}

Routine MonitorPulseAnim::PulseAnim() {
  co_await NextFrame();
  co_await NextFrame();

  if (Pulse) {
    SetFill(*Pulse->owner, 0);
    GetEngine().Tweens().Fill(*Pulse->owner, 1, 1);
  }
  // One second for the drawing and 0.25 s to hold the full trace.
  co_await Wait(1.25);

  // Started by name, so that StopCoroutine can reach this beat as it could the first.
  StartCoroutine("PulseAnim", PulseAnim());
}

const TypeInfo& MonitorPulseAnim::StaticType() {
  using T = MonitorPulseAnim;
  static const TypeInfo info{"MonitorPulseAnim",
                             [] { return static_cast<Behaviour*>(new MonitorPulseAnim); },
                             {},
                             {SS_OP(T, startPulseRate)}};
  return info;
}

}  // namespace ss
