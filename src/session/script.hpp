// Headless scripts: one command a line, '#' starts a comment.
//
//   wait SECONDS | frames N | until EV[.OP] NAME [SECONDS] | tap NAME | tap-at X Y |
//   slide NAME VALUE | key KEY | resize W H | fullscreen on|off | screenshot FILE.png |
//   dump FILE.json
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "session/session.hpp"

namespace ss {

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

// Parses the whole script first; a malformed line is a usage error (one line in `error`).
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string& error);

struct ScriptHooks {
  // Draws the current frame off-screen into a PNG; empty when the build cannot.
  std::function<bool(Engine&, const std::string& path, std::string& error)> screenshot;
};

// Runs the commands; returns 0, or 1 with `error` naming the script line that failed.
int RunScript(Session& session, const std::vector<ScriptCommand>& commands, int fps,
              const std::string& name, const ScriptHooks& hooks, std::string& error);

// The state of every element, the behaviours' values, the sound sources and the routines.
std::string DumpState(Engine& engine);

}  // namespace ss
