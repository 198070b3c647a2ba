// A running story: the engine, the loaded scene and what watches it (trace, reload, quit).
// Both front ends (window and headless) and the tests drive a Session.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.hpp"
#include "scene/loader.hpp"

namespace ss {

// Every behaviour type the story has.
const TypeRegistry& StoryTypes();

class Session {
 public:
  explicit Session(std::string scenePath, uint32_t seed = 1);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads and activates the scene; on problems the engine stays empty.
  std::vector<LoadProblem> Load();
  // The two halves of Load: reading the scene (everything checked, nothing run yet), then
  // running its behaviours' creation hooks. A front end that must check its output files
  // against the scene's files opens them in between.
  std::vector<LoadProblem> Read();
  void Activate() { engine_.Activate(); }
  // Every file the loaded scene reads: the scene file and those it includes, its pictures and
  // its sounds, as resolved paths.
  std::vector<std::string> InputFiles() const;
  // One frame. Handles a reload that the frame asked for; returns false once quit was asked.
  bool Step(double dt);

  Engine& GetEngine() { return engine_; }
  const std::string& ScenePath() const { return scenePath_; }
  void SetAudio(AudioBackend* a) { engine_.SetAudio(a); }

  // Trace: every event goes to the stream (if any) and to the observers. Written here, so that
  // only the programs that trace to a stream carry the stream code (the browser build does not).
  void TraceTo(std::ostream* out) {
    if (out)
      traceLine_ = [out](std::string_view json) { *out << json << '\n'; };
    else
      traceLine_ = nullptr;
    Rewire();
  }
  using Observer = std::function<void(const TraceEvent&)>;
  int AddObserver(Observer o);
  void RemoveObserver(int id);
  bool Quit() const { return quit_; }
  std::vector<std::string> reloadProblems;  // a reload that failed leaves the engine empty

 private:
  void Rewire();
  Engine engine_;
  std::string scenePath_;
  uint32_t seed_;
  std::function<void(std::string_view)> traceLine_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserver_ = 1;
  bool quit_ = false;
};

// Loads the session's scene; on problems prints them, one a line, to standard error, then a line
// that sums them up.
bool LoadOrReport(Session& session);
// The same lines, each given to `report` (a page shows them as well).
bool LoadOrReport(Session& session, const std::function<void(const std::string&)>& report);
// The line that sums up a scene's load problems.
std::string LoadFailedLine(size_t problems);

// The same for Read (the scene read and checked, not yet activated).
bool ReadOrReport(Session& session);

// Why a run may not write `path`, or empty. Checked before anything is written, so that a
// mistake in a command line loses nothing: the path may not be one of `others` (the files the
// run reads or writes, however the path is spelled), and its folder must exist and be writable.
std::string OutputProblem(const std::string& path, const std::vector<std::string>& others);

}  // namespace ss
