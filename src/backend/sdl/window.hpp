// The native window: plays the story until the window closes or the story quits.
#pragma once
#include "app/options.hpp"
#include "app/session.hpp"

namespace ss {

// Opens a resizable window (o.width x o.height, or full screen; F11 toggles), opens the audio
// device (without one, plays silently through NullAudio), loads the session's scene and runs
// it, one frame per vertical blank. Returns 0 when done, 2 when no window can be opened, 3 when
// the scene does not load. With o.mute the mixer's master volume is 0 for the whole run.
//
// SS_FRAME_STATS=1 in the environment prints, on exit, when the first frame was presented and
// how many draw calls the frames took.
int RunWindow(const Options& o, Session& session);

}  // namespace ss
