// Mouse and touch as one pointer for the engine.
#pragma once
#include <SDL.h>

#include "platform/engine.hpp"

namespace ss {

// One pointer at a time, from the mouse or from a finger, in output pixels (origin top left).
// SDL turns touches into mouse events (and, when asked, mouse events into touches); those
// copies carry SDL_TOUCH_MOUSEID or SDL_MOUSE_TOUCHID and are dropped, so that every tap arrives
// once. A second finger while one is down is ignored.
class PointerInput {
 public:
  // `pixelsPerPoint`: output pixels per window point (mouse positions are in points, and the two
  // differ on high-density screens). `output`: the output size, for touches (SDL gives those as
  // fractions of the window).
  // Returns true when the event was a pointer event (used or dropped).
  bool Handle(const SDL_Event& ev, Engine& engine, Vec2 pixelsPerPoint, Vec2 output);

 private:
  enum class Kind { None, Mouse, Finger } kind_ = Kind::None;
  SDL_FingerID finger_ = 0;
};

}  // namespace ss
