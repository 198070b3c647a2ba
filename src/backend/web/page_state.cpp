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

bool KeyFromDom(std::string_view key, Key& out) {
  if (key == "Enter") {
    out = Key::Return;
  } else if (key == " " || key == "Spacebar") {
    out = Key::Space;
  } else if (key == "Escape" || key == "Esc") {
    out = Key::Escape;
  } else if (key == "m" || key == "M") {
    out = Key::M;
  } else {
    return false;
  }
  return true;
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
