// ButtonPunch: makes a button pulse, swelling to 110 % of its rest size and back once a second
// along an easing curve, until it is told to stop. Also opens the survey page.
//
// The pulse is two routines that hand over to each other: the out-phase "_punchOut" swells from
// StartScale to EndScale, the in-phase "_punchin" shrinks back, each over 0.5 s of scaled time.
// Only the first out-phase (the one StartAnim starts) is reachable by name; the phases after it
// are started anonymously and end at their next frame once CanPunch is false.
#pragma once
#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class ButtonPunch : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  bool CanPunch = false;
  const Curve* ac = nullptr;  // maps a phase's progress 0..1 to a factor; clamped to 0..1
  Vec3 StartScale;            // the rest scale
  Vec3 EndScale;              // the swollen scale
  float ScaleMultiplier = 1;

  void OnFirstActivate() override;

  void StartAnim();
  // Leaves the button at whatever size it has reached; nothing returns it to StartScale.
  void StopAnim();
  void OpenSurvey();

  // The length of each phase, in scaled seconds.
  static constexpr double kPhase = 0.5;

 private:
  Routine _punchOut();
  Routine _punchin();
  float Factor(double timer) const;
  Vec3 Peak() const;  // the swell's top: EndScale, or StartScale with reduced motion
};

}  // namespace ss
