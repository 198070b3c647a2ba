// sepsis-story: plays the story in a window, or headless under a script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/options.hpp"
#include "app/script.hpp"
#include "app/session.hpp"
#ifdef SS_HAVE_SDL
#include "backend/sdl/offscreen.hpp"
#include "backend/sdl/window.hpp"
#endif

namespace fs = std::filesystem;

namespace {

// The story beside the program (build tree), else where `cmake --install` puts it.
std::string DefaultScene() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const fs::path dir = ec ? fs::current_path() : exe.parent_path();
  for (const fs::path& p :
       {dir / "assets" / "story.json", dir / ".." / "share" / "sepsis-story" / "story.json"})
    if (fs::exists(p, ec)) return p.lexically_normal().string();
  return (dir / "assets" / "story.json").string();
}

bool ReadAll(std::istream& in, std::string& out) {
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int RunHeadless(const ss::Options& o, ss::Session& session) {
  if (o.script.empty()) {
    std::cerr << "sepsis-story: --headless needs --script FILE (or '-' for standard input)\n";
    return 2;
  }
  std::string text;
  if (o.script == "-") {
    ReadAll(std::cin, text);
  } else {
    std::ifstream in(o.script);
    if (!in || !ReadAll(in, text)) {
      std::cerr << "sepsis-story: cannot read the script '" << o.script << "'\n";
      return 2;
    }
  }
  std::vector<ss::ScriptCommand> commands;
  std::string error;
  const std::string name = o.script == "-" ? "<stdin>" : o.script;
  if (!ss::ParseScript(text, name, commands, error)) {
    std::cerr << "sepsis-story: " << error << "\n";
    return 2;
  }
  ss::ScriptHooks hooks;
#ifdef SS_HAVE_SDL
  hooks.screenshot = ss::RenderToPng;
  ss::SetOffscreenSceneFolder(fs::path(session.ScenePath()).parent_path().string());
#endif
  session.GetEngine().SetScreenSize(o.sizeGiven ? o.width : 1920, o.sizeGiven ? o.height : 1080);
  session.GetEngine().fullscreen = o.fullscreen;
  const int status = ss::RunScript(session, commands, o.fps, name, hooks, error);
  if (status != 0) std::cerr << "sepsis-story: " << error << "\n";
  for (const auto& p : session.reloadProblems) std::cerr << p << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ss::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "sepsis-story: " << error << "\n";
    return 2;
  }
  const ss::Options& o = *options;
  if (o.help) {
    std::cout << ss::UsageText();
    return 0;
  }
  std::ofstream traceFile;
  std::ostream* trace = nullptr;
  if (o.trace == "-") {
    trace = &std::cout;
  } else if (!o.trace.empty()) {
    traceFile.open(o.trace);
    if (!traceFile) {
      std::cerr << "sepsis-story: cannot write the trace '" << o.trace << "'\n";
      return 2;
    }
    trace = &traceFile;
  }

  ss::Session session(o.scene.empty() ? DefaultScene() : o.scene, o.seed);
  session.TraceTo(trace);
  if (!o.headless) {
#ifdef SS_HAVE_SDL
    // Opens the window (or explains why it cannot, status 2), picks the audio device, loads the
    // scene (status 3 with its problems) and plays until the window closes.
    return ss::RunWindow(o, session);
#else
    std::cerr << "sepsis-story: this build has no window; use --headless with --script\n";
    return 2;
#endif
  }
  if (!ss::LoadOrReport(session)) return 3;
  return RunHeadless(o, session);
}
