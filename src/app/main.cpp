// sepsis-story: plays the story in a window, or headless under a script. This file only
// composes: it reads the options, makes the session and hands it to the chosen front end.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/options.hpp"
#include "backend/headless/headless.hpp"
#include "session/session.hpp"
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

int PlayHeadless(const ss::Options& o, ss::Session& session) {
  if (!ss::LoadOrReport(session)) return 3;
  if (o.script.empty()) {
    std::cerr << "sepsis-story: --headless needs --script FILE (or '-' for standard input)\n";
    return 2;
  }
  ss::HeadlessSettings settings;
  settings.script = o.script;
  settings.fps = o.fps;
  if (o.sizeGiven) {
    settings.width = o.width;
    settings.height = o.height;
  }
  settings.fullscreen = o.fullscreen;
  ss::ScriptHooks hooks;
#ifdef SS_HAVE_SDL
  hooks.screenshot = ss::RenderToPng;
  ss::SetOffscreenSceneFolder(fs::path(session.ScenePath()).parent_path().string());
#endif
  return ss::RunHeadless(settings, session, hooks);
}

int PlayInWindow([[maybe_unused]] const ss::Options& o, [[maybe_unused]] ss::Session& session) {
#ifdef SS_HAVE_SDL
  // Opens the window (or explains why it cannot, status 2), picks the audio device, loads the
  // scene (status 3 with its problems) and plays until the window closes.
  ss::WindowSettings settings;
  settings.width = o.width;
  settings.height = o.height;
  settings.fullscreen = o.fullscreen;
  settings.mute = o.mute;
  return ss::RunWindow(settings, session);
#else
  std::cerr << "sepsis-story: this build has no window; use --headless with --script\n";
  return 2;
#endif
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
  return o.headless ? PlayHeadless(o, session) : PlayInWindow(o, session);
}
