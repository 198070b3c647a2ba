#include "headless.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace ss {
namespace {

bool ReadAll(std::istream& in, std::string& out) {
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int RunHeadless(const HeadlessSettings& settings, Session& session, const ScriptHooks& hooks) {
  std::string text;
  if (settings.script == "-") {
    ReadAll(std::cin, text);
  } else {
    std::ifstream in(settings.script);
    if (!in || !ReadAll(in, text)) {
      std::cerr << "sepsis-story: cannot read the script '" << settings.script << "'\n";
      return 2;
    }
  }
  std::vector<ScriptCommand> commands;
  std::string error;
  const std::string name = settings.script == "-" ? "<stdin>" : settings.script;
  if (!ParseScript(text, name, commands, error)) {
    std::cerr << "sepsis-story: " << error << "\n";
    return 2;
  }
  session.GetEngine().SetScreenSize(settings.width, settings.height);
  session.GetEngine().fullscreen = settings.fullscreen;
  const int status = RunScript(session, commands, settings.fps, name, hooks, error);
  if (status != 0) std::cerr << "sepsis-story: " << error << "\n";
  for (const auto& p : session.reloadProblems) std::cerr << p << "\n";
  return status;
}

}  // namespace ss
