// sepsis-story: plays the story in a window, or headless under a script. This file only
// composes: it reads the options, makes the session and hands it to the chosen front end.
//
// Nothing a run writes (the trace, the script's screenshots and dumps) may be a file it reads:
// each output is checked against the scene's files and the script before anything is opened for
// writing, and a write that fails (a full disk) is reported with status 1.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/options.hpp"
#include "backend/headless/headless.hpp"
#include "platform/one_line.hpp"
#include "session/session.hpp"
#ifdef SS_HAVE_SDL
#include "backend/sdl/offscreen.hpp"
#include "backend/sdl/window.hpp"
#endif

namespace fs = std::filesystem;

namespace {

int Fail(int status, const std::string& line) {
  std::cerr << "sepsis-story: " << ss::OneLine(line) << "\n";
  return status;
}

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

// What a run reads besides the scene's own files: the fonts beside the scene, and the script.
std::vector<std::string> RunInputs(const ss::Session& session, const ss::Options& o) {
  std::vector<std::string> files = session.InputFiles();
  const fs::path fonts = fs::path(session.ScenePath()).parent_path() / "fonts";
  std::error_code ec;
  for (auto it = fs::directory_iterator(fonts, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    files.push_back(it->path().string());
  if (!o.script.empty() && o.script != "-") files.push_back(o.script);
  return files;
}

// The trace, to standard output ("-") or to a file that is none of the run's inputs.
class TraceOutput {
 public:
  bool Open(const std::string& path, const std::vector<std::string>& inputs, std::string& error) {
    path_ = path;
    if (path.empty()) return true;
    if (path == "-") {
      out_ = &std::cout;
      return true;
    }
    if (std::string why = ss::OutputProblem(path, inputs); !why.empty()) {
      error = why.find("is also") != std::string::npos ? "the trace " + why
                                                       : "cannot write the trace '" + path + "'";
      return false;
    }
    file_.open(path, std::ios::binary);
    if (!file_) {
      error = "cannot write the trace '" + path + "'";
      return false;
    }
    out_ = &file_;
    return true;
  }
  std::ostream* Stream() { return out_; }
  // Every byte written and the file closed; false with a line when a write failed.
  bool Finish(std::string& error) {
    if (!out_) return true;
    out_->flush();
    if (out_ == &file_ && file_) file_.close();
    if (*out_) return true;
    error = "cannot write the trace '" + path_ + "' (is the disk full?)";
    return false;
  }

 private:
  std::string path_;
  std::ofstream file_;
  std::ostream* out_ = nullptr;
};

int PlayHeadless(const ss::Options& o, ss::Session& session, TraceOutput& trace) {
  // Read everything first (the scene, the script), then open what is written.
  if (!ss::ReadOrReport(session)) return 3;
  std::string script, error;
  if (!ss::ReadScript(o.script, script, error)) return Fail(2, error);
  std::vector<std::string> keep = RunInputs(session, o);
  if (!trace.Open(o.trace, keep, error)) return Fail(2, error);
  if (!o.trace.empty() && o.trace != "-") keep.push_back(o.trace);
  session.TraceTo(trace.Stream());
  session.Activate();

  ss::HeadlessSettings settings;
  settings.script = o.script;
  settings.fps = o.fps;
  if (o.sizeGiven) {
    settings.width = o.width;
    settings.height = o.height;
  }
  settings.fullscreen = o.fullscreen;
  settings.keep = std::move(keep);
  ss::ScriptHooks hooks;
#ifdef SS_HAVE_SDL
  hooks.screenshot = ss::RenderToPng;
  ss::SetOffscreenSceneFolder(fs::path(session.ScenePath()).parent_path().string());
#endif
  return ss::RunHeadless(settings, script, session, hooks);
}

int PlayInWindow([[maybe_unused]] const ss::Options& o, [[maybe_unused]] ss::Session& session,
                 [[maybe_unused]] TraceOutput& trace) {
#ifdef SS_HAVE_SDL
  // The window's front end loads the scene itself; a trace file is checked against the scene's
  // files first, read here for that.
  std::string error;
  if (!o.trace.empty() && o.trace != "-" && !ss::ReadOrReport(session)) return 3;
  if (!trace.Open(o.trace, RunInputs(session, o), error)) return Fail(2, error);
  session.TraceTo(trace.Stream());
  // Opens the window (or explains why it cannot, status 2), picks the audio device, loads the
  // scene (status 3 with its problems) and plays until the window closes.
  ss::WindowSettings settings;
  settings.width = o.width;
  settings.height = o.height;
  settings.fullscreen = o.fullscreen;
  settings.mute = o.mute;
  return ss::RunWindow(settings, session);
#else
  return Fail(2, "this build has no window; use --headless with --script");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ss::ParseOptions(argc, argv, error, std::getenv("SS_REDUCED_MOTION"));
  if (!options) return Fail(2, error);
  const ss::Options& o = *options;
  if (o.help) {
    std::cout << ss::UsageText();
    return 0;
  }
  ss::Session session(o.scene.empty() ? DefaultScene() : o.scene, o.seed);
  session.GetEngine().SetPreferences(o.prefs);
  TraceOutput trace;
  int status = o.headless ? PlayHeadless(o, session, trace) : PlayInWindow(o, session, trace);
  if (!trace.Finish(error)) status = std::max(status, Fail(1, error));
  return status;
}
