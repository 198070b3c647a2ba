/*
 * Turns SDL mouse and finger events into one stream of engine pointer calls. `kind_` records who
 * holds the pointer: a press claims it only when it is free, moves and releases count only from
 * the holder, and the holder's release frees it.
 */
#include "input.hpp"

namespace ss {

bool PointerInput::Handle(const SDL_Event& ev, Engine& engine, Vec2 scale, Vec2 output) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
          kind_ != Kind::None)
        return true;
      kind_ = Kind::Mouse;
      engine.PointerDown(ev.button.x * scale.x, ev.button.y * scale.y);
      return true;
    case SDL_MOUSEMOTION:
      // Movement without a held left button stops here, so the engine hears of moves only during a
      // press.
      if (ev.motion.which == SDL_TOUCH_MOUSEID || kind_ != Kind::Mouse) return true;
      // Points to pixels: x 300 at a scale of 2 becomes 600.
      engine.PointerMove(ev.motion.x * scale.x, ev.motion.y * scale.y);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
          kind_ != Kind::Mouse)
        return true;
      kind_ = Kind::None;
      engine.PointerUp(ev.button.x * scale.x, ev.button.y * scale.y);
      return true;
    case SDL_FINGERDOWN:
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID || kind_ != Kind::None) return true;
      kind_ = Kind::Finger;
      // Remembered so that another finger's moves or release cannot drag or end this press.
      finger_ = ev.tfinger.fingerId;
      // Fractions to pixels: 0.5 on an output 1600 wide becomes 800.
      engine.PointerDown(ev.tfinger.x * output.x, ev.tfinger.y * output.y);
      return true;
    case SDL_FINGERMOTION:
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID || kind_ != Kind::Finger ||
          ev.tfinger.fingerId != finger_)
        return true;
      engine.PointerMove(ev.tfinger.x * output.x, ev.tfinger.y * output.y);
      return true;
    case SDL_FINGERUP:
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID || kind_ != Kind::Finger ||
          ev.tfinger.fingerId != finger_)
        return true;
      kind_ = Kind::None;
      engine.PointerUp(ev.tfinger.x * output.x, ev.tfinger.y * output.y);
      return true;
    default:
      return false;
  }
}

}  // namespace ss
