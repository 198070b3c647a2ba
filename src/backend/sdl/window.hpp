// The native window: plays the story until the window closes or the story quits.
#pragma once
#include "session/session.hpp"

namespace ss {

struct WindowSettings {
  int width = 1280, height = 720;  // the window's size in screen points, when not full screen
  bool fullscreen = false;         // start in full screen (F11 switches)
  bool mute = false;               // the mixer's master volume is 0 for the whole run
};

// Opens a resizable window (width x height, or full screen; F11 toggles), opens the audio
// device (without one, plays silently through NullAudio), loads the session's scene and runs
// it, one frame per vertical blank. Returns 0 when done, 2 when no window can be opened, 3 when
// the scene does not load.
//
// SS_FRAME_STATS=1 in the environment prints, on exit, when the first frame was presented and
// how many draw calls the frames took.
int RunWindow(const WindowSettings& settings, Session& session);

}  // namespace ss
