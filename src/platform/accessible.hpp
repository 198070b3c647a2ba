// What a keyboard or a screen reader needs to know about a screen: which controls can be used
// now, in the order a reader meets them, and what each one is called.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine.hpp"

namespace ss {

// A control's rectangle on screen, in window pixels (origin top left, y down).
struct WindowRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  float CentreX() const { return (left + right) * 0.5f; }
  float CentreY() const { return (top + bottom) * 0.5f; }
  bool Contains(float x, float y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};
WindowRect WindowRectOf(const Engine& engine, const Element& e);

// Whether the element is a control: a button, a tick box or a slider.
inline bool IsControl(const Element& e) { return e.button || e.toggle || e.slider; }

// Whether a tap at the control's centre would reach it now: shown, interactable, not shrunk to
// nothing, not faded out and not covered by anything that takes taps.
bool IsUsableControl(const Engine& engine, const Element& e);

// The usable buttons, tick boxes and sliders of the screen in reading order: by rows from the top,
// each row from the left. Controls whose rectangles share a band of the screen form a row.
std::vector<Element*> UsableControls(const Engine& engine);

// The same, with their rectangles, into a list the caller keeps: once it has grown, a frame that
// moves the focus allocates nothing.
struct PlacedControl {
  Element* element;
  WindowRect rect;
  size_t order;  // tree order, for ties
};
void UsableControls(const Engine& engine, std::vector<PlacedControl>& out);

// What a screen reader says for a control: the label the scene gives it; else the captions it
// shows (its own, its children's and those drawn over it), in reading order; else its kind
// ("Button", "Tick box", "Slider").
std::string AccessibleLabel(const Element& e);

// Whether Tab (or Shift+Tab, forward false) would wrap round: the focus shows on the last (first)
// usable control. A page hands that Tab to the browser, so the keyboard can leave the story.
bool TabWouldWrap(const Engine& engine, bool forward);

// Its state, when it has one: "ticked" or "not ticked", a slider's value as it shows it (its
// caption, "50%"); else empty.
std::string AccessibleState(const Element& e);

}  // namespace ss
