/*
 * Describes the engine's usable controls as JSON and carries presses, slides and focus from that
 * list back to the engine. Both directions go through UsableControls, and names are looked up
 * afresh on each action, so no element pointer outlives a call.
 */
#include "controls_mirror.hpp"

#include <algorithm>

#include "platform/accessible.hpp"
#include "platform/trace.hpp"

namespace ss::web {
namespace {

void Field(std::string& out, std::string_view key, std::string_view text) {
  // The comma comes first, so a member must already stand in the object; DescribeControls writes
  // "name" before calling this.
  out += ',';
  AppendJsonString(out, key);
  out += ':';
  AppendJsonString(out, text);
}
void Field(std::string& out, std::string_view key, double number) {
  out += ',';
  AppendJsonString(out, key);
  out += ':';
  out += FormatNumber(number);
}

// The usable control of that name, or nullptr: a mirror a frame behind can name a control
// that has gone.
Element* Usable(const Engine& engine, std::string_view name) {
  // With duplicate names, the first in the list's order wins.
  for (Element* e : UsableControls(engine))
    if (e->Name() == name) return e;
  return nullptr;
}

}  // namespace

std::string DescribeControls(const Engine& engine) {
  std::string out = "[";
  for (const Element* e : UsableControls(engine)) {
    // A size above 1 means an object already follows the "[".
    if (out.size() > 1) out += ',';
    out += "{\"name\":";
    AppendJsonString(out, e->Name());
    Field(out, "kind", e->slider ? "slider" : e->toggle ? "toggle" : "button");
    Field(out, "label", AccessibleLabel(*e));
    if (e->toggle) out += e->toggle->IsOn() ? ",\"on\":true" : ",\"on\":false";
    if (const Slider* s = e->slider.get()) {
      Field(out, "min", s->min);
      Field(out, "max", s->max);
      Field(out, "step", s->wholeNumbers ? 1 : 0);
      Field(out, "value", s->Value());
    }
    out += '}';
  }
  return out += ']';
}

bool ControlsMirror::Changed(const Engine& engine) {
  std::string now = DescribeControls(engine);
  // The first comparison is with "[]", so a screen that starts without controls reports no change.
  if (now == current_) return false;
  current_ = std::move(now);
  return true;
}

bool PressControl(Engine& engine, std::string_view name) {
  const Element* e = Usable(engine, name);
  if (!e) return false;
  const Vec2 at = engine.WindowCentreOf(*e);
  engine.PointerDown(at.x, at.y);
  engine.PointerUp(at.x, at.y);
  return true;
}

bool SlideControl(Engine& engine, std::string_view name, float value) {
  Element* e = Usable(engine, name);
  if (!e || !e->slider) return false;
  engine.DragSliderTo(*e, value);
  return true;
}

bool FocusControl(Engine& engine, std::string_view name) {
  Element* e = Usable(engine, name);
  // An unknown name leaves the present focus alone; passing nullptr on would clear it.
  if (e) engine.SetSelected(e);
  return e != nullptr;
}

}  // namespace ss::web
