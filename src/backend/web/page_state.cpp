#include "page_state.hpp"

#include <algorithm>

namespace ss::web {

bool NeedsTurnCard(double cssWidth, double cssHeight) {
  if (!(cssWidth > 0) || !(cssHeight > cssWidth)) return false;
  const double scale = std::min(cssWidth / Engine::kDesignWidth, cssHeight / Engine::kDesignHeight);
  // A little below the scale captions are sized for, so that a phone whose sideways window is a
  // few pixels shorter than 390 is not asked to turn while held sideways already.
  return scale < kReadableScale * 0.95;
}

// The page names Shift+Tab and Alt+Left "shift+Tab" and "alt+ArrowLeft"; other keys come with
// no modifier.
bool KeyFromDom(std::string_view key, Key& out) {
  struct DomKey {
    std::string_view dom;
    Key key;
  };
  static constexpr DomKey kKeys[] = {
      {"Enter", Key::Return},
      {" ", Key::Space},
      {"Spacebar", Key::Space},
      {"Escape", Key::Escape},
      {"Esc", Key::Escape},
      {"m", Key::M},
      {"M", Key::M},
      {"Tab", Key::Tab},
      {"shift+Tab", Key::ShiftTab},
      {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},
      {"Home", Key::Home},
      {"End", Key::End},
      {"PageUp", Key::PageUp},
      {"PageDown", Key::PageDown},
      {"Backspace", Key::Backspace},
      {"alt+ArrowLeft", Key::AltLeft},
  };
  for (const DomKey& k : kKeys)
    if (k.dom == key) {
      out = k.key;
      return true;
    }
  return false;
}

bool OnePointer::Down(int id) {
  if (active_) return false;
  active_ = true;
  id_ = id;
  return true;
}

bool OnePointer::Up(int id) {
  if (!Owns(id)) return false;
  active_ = false;
  return true;
}

}  // namespace ss::web
