/*
 * Turns the slider's value into text for a caption. onSliderUpdate reads and logs the value, then
 * Show formats it again, with the percent sign if asked, into a buffer on its own stack.
 */
#include "slider_controller.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/engine.hpp"

namespace ss {

namespace {
// The shortest text that reads back as the same number: "920", "47.5".
std::string_view Format(float value, char (&text)[32], bool percent) {
#ifdef __EMSCRIPTEN__
  // Emscripten's library has no floating-point to_chars: the fewest digits that read back.
  char* end = text;
  for (int digits = 1; digits <= 9; ++digits) {
    const int n = std::snprintf(text, sizeof text - 1, "%.*g", digits, value);
    // Clamping to 30 keeps the end inside the 32-character buffer and leaves room for the percent
    // sign.
    end = text + std::clamp(n, 0, static_cast<int>(sizeof text) - 2);
    if (std::strtof(text, nullptr) == value) break;
  }
#else
  // The limit is one short of the buffer so that the percent sign always has a place.
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  if (error != std::errc()) end = text;
#endif
  if (percent) *end++ = '%';
  // The view points into the caller's buffer and is good only as long as that buffer is.
  return {text, static_cast<size_t>(end - text)};
}
}  // namespace

void SliderController::OnFirstActivate() { _slider = GetElement().slider.get(); }

void SliderController::OnShow() { Show(0); }

void SliderController::onSliderUpdate() {
  // The cached pointer is null until OnFirstActivate has run, so an earlier event looks the slider
  // up directly.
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
