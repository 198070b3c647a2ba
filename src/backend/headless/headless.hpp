// The headless front end: plays a loaded session under a script, with no window and no sound
// device, at a fixed frame rate, as fast as it can.
#pragma once
#include <string>
#include <vector>

#include "session/script.hpp"
#include "session/session.hpp"

namespace ss {

struct HeadlessSettings {
  std::string script;               // the script's name in error lines: its path, or "-"
  int fps = 60;                     // frames per second of simulated time
  int width = 1920, height = 1080;  // the window size the story lays itself out for, in pixels
  bool fullscreen = false;
  // Files the run reads or writes (the scene's files, the script, the trace): no screenshot or
  // dump of the script may be one of them.
  std::vector<std::string> keep;
};

// A script is a regular file, or standard input ("-"), of at most this many bytes, so that a
// folder, a device or an endless pipe is refused instead of read without end.
constexpr size_t kMaxScriptBytes = 16u << 20;

// Reads the whole script; false with one line in `error` (a usage error).
bool ReadScript(const std::string& path, std::string& text, std::string& error);

// Checks the whole script (its commands and the files it would write), then runs it on the
// session, whose scene is loaded. Returns the exit status: 0 done, 1 a script step failed, 2 the
// script is malformed or would write where it may not. Each problem is one line on standard
// error, as are the problems of a reload that the story asked for and that failed.
int RunHeadless(const HeadlessSettings& settings, const std::string& text, Session& session,
                const ScriptHooks& hooks);

}  // namespace ss
