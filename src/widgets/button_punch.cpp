#include "button_punch.hpp"

#include "platform/engine.hpp"

namespace ss {

void ButtonPunch::OnFirstActivate() {
  StartScale = Vec3{1, 1, 1} * ScaleMultiplier;
  EndScale = StartScale * 1.1f;
}

void ButtonPunch::StartAnim() {
  CanPunch = true;
  StartCoroutine("_punchOut", _punchOut());
}

void ButtonPunch::StopAnim() {
  CanPunch = false;
  GetEngine().Log(GetElement().Name(), "Stopped");
  StopCoroutine("_punchOut");
  StopCoroutine("_punchin");
}

void ButtonPunch::OpenSurvey() {
  Engine& engine = GetEngine();
  auto it = engine.settings.find("links.surveyHome");
  if (it == engine.settings.end()) {
    engine.Log("OpenSurvey: no survey address in the settings (links.surveyHome)");
    return;
  }
  engine.OpenUrl(it->second);
}

// With reduced motion the pulse keeps its time (the same routines, the same moments) but swells
// to nothing: the button keeps its size.
Vec3 ButtonPunch::Peak() const { return GetEngine().ReducedMotion() ? StartScale : EndScale; }

float ButtonPunch::Factor(double timer) const {
  // The curve runs over 0..1 while the phase runs over 0..kPhase seconds.
  const float t = static_cast<float>(timer / kPhase);
  return Clamp01(ac ? ac->Evaluate(t) : t);
}

// The timers are summed frame steps compared with the engine's tolerance for rounding, so that
// 30 frames of 1/60 s make exactly one phase at any common frame rate.

Routine ButtonPunch::_punchOut() {
  double timer = 0;
  do {
    if (!CanPunch) co_return;
    GetElement().scale = Lerp(StartScale, Peak(), Factor(timer));
    timer += GetEngine().DeltaTime();
    co_await NextFrame();
  } while (timer < kPhase - Scheduler::kTimeEpsilon);
  if (CanPunch) {
    GetElement().scale = Peak();
    StartRoutine("_punchin", _punchin());
  }
}

// As the out-phase with the ends swapped, except that the timer moves on after the frame wait.
Routine ButtonPunch::_punchin() {
  double timer = 0;
  do {
    if (!CanPunch) co_return;
    GetElement().scale = Lerp(Peak(), StartScale, Factor(timer));
    co_await NextFrame();
    timer += GetEngine().DeltaTime();
  } while (timer < kPhase - Scheduler::kTimeEpsilon);
  if (CanPunch) {
    GetElement().scale = StartScale;
    StartRoutine("_punchOut", _punchOut());
  }
}

const TypeInfo& ButtonPunch::StaticType() {
  using T = ButtonPunch;
  static const TypeInfo info{
      "ButtonPunch",
      [] { return static_cast<Behaviour*>(new ButtonPunch); },
      {SS_FIELD(T, CanPunch, Bool), SS_FIELD(T, ac, Curve), SS_FIELD(T, StartScale, CodeVec3),
       SS_FIELD(T, EndScale, CodeVec3), SS_FIELD(T, ScaleMultiplier, Float)},
      {SS_OP(T, StartAnim), SS_OP(T, StopAnim), SS_OP(T, OpenSurvey)}};
  return info;
}

}  // namespace ss
