// Mouse and touch reach the engine as one pointer: each tap once, whichever way SDL reports it
// (a finger also as a mouse copy, a mouse also as a touch copy), at the right output pixel.
#include "input.hpp"

#include <gtest/gtest.h>

#include "platform/engine.hpp"

namespace ss {
namespace {

// SDL_Event is a union, so the type decides which member gets the position: motion for a move,
// button for a press or release. Positions are whole window points, not output pixels. Passing
// SDL_TOUCH_MOUSEID as `which` marks the event as the mouse copy of a finger.
SDL_Event Mouse(Uint32 type, float x, float y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
  }
  return e;
}
// Finger positions are fractions of the window, so (0.5, 0.5) is its centre whatever the pixel
// density. The id tells two fingers apart; a device of SDL_MOUSE_TOUCHID marks the touch copy of a
// mouse.
SDL_Event Finger(Uint32 type, float fx, float fy, SDL_FingerID id = 1, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = fx;
  e.tfinger.y = fy;
  return e;
}

TEST(PointerInput, EveryTapArrivesOnceWhicheverWaySdlReportsIt) {
  // A 1280 x 720 output shows the design area at 2/3; the button covers window x 560..720 and
  // y 330..390 (design -120..120, -45..45). With pixelsPerPoint 2 the window is 640 x 360 points.
  struct Case {
    const char* what;
    // Mouse positions are scaled by this to output pixels: at 2, a press at 320 lands on 640,
    // inside the button, while 640 lands on 1280, far beyond its edge at 720.
    Vec2 pixelsPerPoint;
    std::vector<SDL_Event> events;
    // A tap counts wherever the pointer goes down; a click also needs the button under it, so
    // sliding off before the release gives 1 and 0.
    int taps, clicks;
  };
  const SDL_TouchID kMouseCopy = SDL_MOUSE_TOUCHID;
  const Case cases[] = {
      {"mouse",
       {1, 1},
       {Mouse(SDL_MOUSEBUTTONDOWN, 640, 360), Mouse(SDL_MOUSEBUTTONUP, 640, 360)},
       1,
       1},
      {"finger",
       {1, 1},
       {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERUP, 0.5f, 0.5f)},
       1,
       1},
      {"finger with its mouse copy",
       {1, 1},
       {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERUP, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID)},
       1,
       1},
      {"mouse with its touch copy",
       {1, 1},
       {Mouse(SDL_MOUSEBUTTONDOWN, 640, 360), Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, kMouseCopy),
        Mouse(SDL_MOUSEBUTTONUP, 640, 360), Finger(SDL_FINGERUP, 0.5f, 0.5f, 0, kMouseCopy)},
       1,
       1},
      {"a second finger while one is down",
       {1, 1},
       {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2),
        Finger(SDL_FINGERUP, 0.1f, 0.1f, 2), Finger(SDL_FINGERUP, 0.5f, 0.5f, 1)},
       1,
       1},
      {"a press that slides off the button",
       {1, 1},
       {Mouse(SDL_MOUSEBUTTONDOWN, 640, 360), Mouse(SDL_MOUSEMOTION, 100, 100),
        Mouse(SDL_MOUSEBUTTONUP, 100, 100)},
       1,
       0},
      {"mouse on a high-density screen",
       {2, 2},
       {Mouse(SDL_MOUSEBUTTONDOWN, 320, 180), Mouse(SDL_MOUSEBUTTONUP, 320, 180)},
       1,
       1},
      {"mouse on a high-density screen, off the button",
       {2, 2},
       {Mouse(SDL_MOUSEBUTTONDOWN, 640, 360), Mouse(SDL_MOUSEBUTTONUP, 640, 360)},
       1,
       0},
  };
  for (const Case& c : cases) {
    // A new engine and a new PointerInput for each case, so a finger or press remembered from one
    // case cannot swallow the next one's tap.
    Engine engine;
    int taps = 0, clicks = 0;
    engine.GetTrace().SetSink([&](const TraceEvent& e) {
      taps += e.ev == "tap";
      clicks += e.ev == "click";
    });
    Element& button = engine.CreateElement("Go", nullptr);
    button.size = {240, 90};
    button.button = std::make_unique<Button>(button);
    engine.Activate();
    engine.SetScreenSize(1280, 720);
    PointerInput pointer;
    // Handle must return true for copies and for the second finger as well, even though they add
    // no tap of their own.
    for (const SDL_Event& e : c.events)
      EXPECT_TRUE(pointer.Handle(e, engine, c.pixelsPerPoint, {1280, 720}));
    // The counts are read after a whole step, so it makes no difference whether a tap is traced
    // while the event is handled or during the frame.
    engine.Step(1.0 / 60);
    EXPECT_EQ(taps, c.taps) << c.what;
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

}  // namespace
}  // namespace ss
