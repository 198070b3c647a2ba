// The screen's usable controls as the page mirrors them beside the canvas: real HTML buttons (and
// a range input for a slider) that a screen reader lists and presses. Plain C++, so that the
// native tests check it.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine.hpp"

namespace ss::web {

// The usable controls in reading order, as a JSON array of
// {"name", "kind": "button" | "toggle" | "slider", "label"} with "on" for a toggle and "min",
// "max", "step" (0: any value) and "value" for a slider.
std::string DescribeControls(const Engine& engine);

// Keeps the last description, so the page hears only of changes.
class ControlsMirror {
 public:
  // True when the description differs from the one last taken; it is then in `Current()`.
  bool Changed(const Engine& engine);
  const std::string& Current() const { return current_; }

 private:
  std::string current_ = "[]";
};

// A press of a mirrored control: a tap at its centre through the normal input path, delivered
// by the next frame. False (and nothing posted) when no usable control has that name.
bool PressControl(Engine& engine, std::string_view name);
// A slider moved by its mirror: a finger drag of its handle to `value`, delivered by the next
// frame. False when no usable slider has that name.
bool SlideControl(Engine& engine, std::string_view name, float value);
// The mirror took the focus: the story's focus follows, so that Return and Space press it too.
bool FocusControl(Engine& engine, std::string_view name);

}  // namespace ss::web
