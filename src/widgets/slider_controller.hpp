// SliderController: shows a slider's value as text beside it, "0" (or "0%") whenever the slider
// is shown, following every change of the value.
#pragma once
#include "platform/element.hpp"
#include "platform/reflect.hpp"

namespace ss {

class SliderController : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& Type() const override { return StaticType(); }

  Caption* SliderValue = nullptr;  // receives the value as text
  bool IsPercentage = false;       // appends "%"

  void OnFirstActivate() override;
  void OnShow() override;
  // Bound in the scene to the slider's value-changed event.
  void onSliderUpdate();

 private:
  void Show(float value);
  Slider* _slider = nullptr;
};

}  // namespace ss
