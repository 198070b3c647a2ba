/*
 * Keeps one engine running: loads its scene, steps it, reloads it when a frame asks for that, and
 * passes trace events to a stream and to observers. Load is Read followed by Activate, and
 * activation happens only when reading found no problems. The helpers at the end print load
 * problems and check output paths before a run writes to them.
 */
#include "session.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace ss {

Session::Session(std::string scenePath, uint32_t seed)
    : scenePath_(std::move(scenePath)), seed_(seed) {
  engine_.Seed(seed_);
}

Session::~Session() = default;

std::vector<LoadProblem> Session::Load() {
  auto problems = Read();
  if (problems.empty()) Activate();
  return problems;
}

std::vector<LoadProblem> Session::Read() { return LoadScene(scenePath_, engine_, StoryTypes()); }

std::vector<std::string> Session::InputFiles() const {
  std::vector<std::string> files = engine_.sceneFiles;
  for (const Sprite& s : engine_.sprites) files.push_back(s.path);
  for (const SoundClip& s : engine_.soundClips) files.push_back(s.path);
  return files;
}

bool Session::Step(double dt) {
  engine_.Step(dt);
  // Handled after the frame has finished. The request is cleared first, or the next frame would
  // reload again, and the seed is set back so that the reloaded story starts from the same random
  // state as the first. Problems are added to reloadProblems and do not end the run.
  if (engine_.ReloadRequested()) {
    engine_.ClearRequests();
    engine_.Seed(seed_);
    for (const auto& p : Load()) reloadProblems.push_back(p.Line());
  }
  if (engine_.QuitRequested()) quit_ = true;
  return !quit_;
}

int Session::AddObserver(Observer o) {
  // Numbers count up from 1 and are not used twice, so removing an old number cannot hit a newer
  // observer.
  observers_.emplace_back(nextObserver_, std::move(o));
  Rewire();
  return nextObserver_++;
}

void Session::RemoveObserver(int id) {
  std::erase_if(observers_, [id](auto& p) { return p.first == id; });
  Rewire();
}

// Must follow every change to the stream or the observers, since it sets or clears the engine's
// single sink.
void Session::Rewire() {
  if (!traceLine_ && observers_.empty()) {
    engine_.GetTrace().SetSink(nullptr);
    return;
  }
  engine_.GetTrace().SetSink([this](const TraceEvent& ev) {
    if (traceLine_) traceLine_(ev.json);
    // Observers may remove themselves; walk a copy.
    auto copy = observers_;
    // Because of the copy, an observer removed by an earlier one during this event still receives
    // this event.
    for (auto& [id, o] : copy) o(ev);
  });
}

std::string LoadFailedLine(size_t problems) {
  return "sepsis-story: the scene did not load (" + std::to_string(problems) + " problem" +
         (problems == 1 ? "" : "s") + ")";
}

namespace {
void ToStandardError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

bool Report(const std::vector<LoadProblem>& problems,
            const std::function<void(const std::string&)>& report) {
  if (problems.empty()) return true;
  for (const auto& p : problems) report(p.Line());
  report(LoadFailedLine(problems.size()));
  return false;
}
}  // namespace

bool LoadOrReport(Session& session, const std::function<void(const std::string&)>& report) {
  return Report(session.Load(), report);
}
bool LoadOrReport(Session& session) { return Report(session.Load(), ToStandardError); }
bool ReadOrReport(Session& session) { return Report(session.Read(), ToStandardError); }

std::string OutputProblem(const std::string& path, const std::vector<std::string>& others) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  const std::string quoted = "'" + path + "'";
  if (fs::exists(p, ec)) {
    // equivalent compares the files themselves, so a link or another spelling of the same path is
    // caught. An entry that does not exist gives an error in `ec` and counts as different.
    for (const std::string& o : others)
      if (fs::equivalent(p, o, ec)) return quoted + " is also a file this run reads or writes";
    if (fs::is_directory(p, ec)) return "cannot write " + quoted + ": it is a folder";
    if (::access(path.c_str(), W_OK) != 0)
      return "cannot write " + quoted + ": " + std::strerror(errno);
    return {};
  }
  // A bare name such as "out.json" has an empty parent path, which means the current folder.
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::is_directory(folder, ec)) return "cannot write " + quoted + ": no such folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write " + quoted + ": " + std::strerror(errno);
  return {};
}

}  // namespace ss
