/*
 * Loads a script's text into memory and plays it against a session. ReadScript fetches the text
 * and hands any failure back through `error`; RunHeadless takes that text as given, uses
 * settings.script only to name it in messages, and prints its own failures. Parsing and the output
 * checks finish before the session is touched, so a return of 2 from either leaves it unchanged.
 */
#include "headless.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/one_line.hpp"

namespace ss {
namespace {

// At most kMaxScriptBytes: one byte more is read to tell a script that is too long.
bool ReadLimited(std::istream& in, std::string& out) {
  out.resize(kMaxScriptBytes + 1);
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  // A script shorter than the buffer ends the read with eofbit and failbit set, so only badbit
  // counts as failure. Trimming to gcount drops the zero filler: a 10-byte script leaves 10 bytes,
  // an oversized one kMaxScriptBytes + 1, which ReadScript then rejects.
  out.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

}  // namespace

bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  const std::string limit = "longer than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
  if (path == "-") {
    if (!ReadLimited(std::cin, text)) {
      error = "cannot read the script from standard input";
      return false;
    }
    if (text.size() > kMaxScriptBytes) {
      error = "the script on standard input is " + limit;
      return false;
    }
    return true;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = "cannot read the script '" + path + "'";
    return false;
  }
  // Tested before the file is opened, since opening a named pipe can block until a writer appears.
  if (!fs::is_regular_file(status)) {
    error = "the script '" + path + "' is not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in || !ReadLimited(in, text)) {
    error = "cannot read the script '" + path + "'";
    return false;
  }
  if (text.size() > kMaxScriptBytes) {
    error = "the script '" + path + "' is " + limit;
    return false;
  }
  return true;
}

int RunHeadless(const HeadlessSettings& settings, const std::string& text, Session& session,
                const ScriptHooks& hooks) {
  std::vector<ScriptCommand> commands;
  std::string error;
  const std::string name = settings.script == "-" ? "<stdin>" : settings.script;
  auto fail = [](int status, const std::string& line) {
    std::cerr << "sepsis-story: " << OneLine(line) << "\n";
    return status;
  };
  if (!ParseScript(text, name, commands, error)) return fail(2, error);
  // Every file the script would write, checked before the first frame: a mistake costs nothing.
  for (const ScriptCommand& c : commands)
    if (c.verb == "screenshot" || c.verb == "dump")
      if (std::string why = OutputProblem(c.args[0], settings.keep); !why.empty())
        return fail(2, name + ":" + std::to_string(c.line) + ": " + c.verb + ": " + why);
  session.GetEngine().SetScreenSize(settings.width, settings.height);
  session.GetEngine().fullscreen = settings.fullscreen;
  const int status = RunScript(session, commands, settings.fps, name, hooks, error);
  // Only prints here: returning early would skip the reload problems below, which leave the exit
  // status as it is.
  if (status != 0) fail(status, error);
  for (const auto& p : session.reloadProblems) std::cerr << p << "\n";
  return status;
}

}  // namespace ss
