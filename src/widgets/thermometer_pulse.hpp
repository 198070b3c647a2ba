// Two pictures that draw themselves.
//   ThermometerFill   fills a thermometer, bottom then top, one full picture a second, then
//                     starts the thermometer's own animation
//   MonitorPulseAnim  draws a heart-monitor trace over 1 s, holds it 0.25 s and draws it again,
//                     until its element is hidden (which clears the trace)
#pragma once
#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class ThermometerFill : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  Image* Bottom = nullptr;  // filled first
  Image* Top = nullptr;     // filled second

  void fillThermometer();

 private:
  Routine _fillThermometer();
};

class MonitorPulseAnim : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  Image* Pulse = nullptr;  // the trace: the image of the element's first grandchild (E/0/0)

  void OnShow() override;
  void OnHide() override;
  // Starts the beats; called while they run, it starts the beat again rather than a second
  // chain of beats beside the first.
  void startPulseRate();

 private:
  Routine PulseAnim();
};

}  // namespace ss
