// The headless front end: plays a loaded session under a script, with no window and no sound
// device, at a fixed frame rate, as fast as it can.
#pragma once
#include <string>

#include "session/script.hpp"
#include "session/session.hpp"

namespace ss {

struct HeadlessSettings {
  std::string script;               // a script file, or "-" for standard input
  int fps = 60;                     // frames per second of simulated time
  int width = 1920, height = 1080;  // the window size the story lays itself out for, in pixels
  bool fullscreen = false;
};

// Reads and checks the whole script, then runs it on the session, whose scene is loaded.
// Returns the exit status: 0 done, 1 a script step failed, 2 the script cannot be read or is
// malformed. Each problem is one line on standard error, as are the problems of a reload that
// the story asked for and that failed.
int RunHeadless(const HeadlessSettings& settings, Session& session, const ScriptHooks& hooks);

}  // namespace ss
