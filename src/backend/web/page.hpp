// The browser front end: plays a session on the page's canvas with WebGL 2, Web Audio and the
// page's pointer, keys, size, visibility and full screen. The page's script (page/page.js)
// fetches the story's files into the file system before this runs, and forwards the browser's
// events to the functions exported below.
#pragma once
#include "session/session.hpp"

namespace ss::web {

// Loads the session's scene (problems: shown on the page and in the console, one a line, as the
// native program prints them) and starts the frame loop, one frame per animation frame. Returns
// at once; the session must live as long as the page.
void RunPage(Session& session);

}  // namespace ss::web
