#include "slider_controller.hpp"

#include <charconv>

#include "platform/engine.hpp"

namespace ss {

namespace {
// The shortest text that reads back as the same number: "920", "47.5".
std::string_view Format(float value, char (&text)[32], bool percent) {
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  if (error != std::errc()) end = text;
  if (percent) *end++ = '%';
  return {text, static_cast<size_t>(end - text)};
}
}  // namespace

void SliderController::OnFirstActivate() { _slider = GetElement().slider.get(); }

void SliderController::OnShow() { Show(0); }

void SliderController::onSliderUpdate() {
  Slider* slider = _slider ? _slider : GetElement().slider.get();
  if (!slider) return;
  char text[32];
  GetEngine().Log(Format(slider->Value(), text, false));
  Show(slider->Value());
}

void SliderController::Show(float value) {
  if (!SliderValue) return;
  char text[32];
  SetText(*SliderValue, Format(value, text, IsPercentage));
}

const TypeInfo& SliderController::StaticType() {
  using T = SliderController;
  static const TypeInfo info{"SliderController",
                             [] { return static_cast<Behaviour*>(new SliderController); },
                             {SS_FIELD(T, SliderValue, Caption), SS_FIELD(T, IsPercentage, Bool)},
                             {SS_OP(T, onSliderUpdate)}};
  return info;
}

}  // namespace ss
