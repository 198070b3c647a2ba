#include "session.hpp"

#include <cstdio>

namespace ss {

Session::Session(std::string scenePath, uint32_t seed)
    : scenePath_(std::move(scenePath)), seed_(seed) {
  engine_.Seed(seed_);
}

Session::~Session() = default;

std::vector<LoadProblem> Session::Load() {
  auto problems = LoadScene(scenePath_, engine_, StoryTypes());
  if (problems.empty()) engine_.Activate();
  return problems;
}

bool Session::Step(double dt) {
  engine_.Step(dt);
  if (engine_.ReloadRequested()) {
    engine_.ClearRequests();
    engine_.Seed(seed_);
    for (const auto& p : Load()) reloadProblems.push_back(p.Line());
  }
  if (engine_.QuitRequested()) quit_ = true;
  return !quit_;
}

int Session::AddObserver(Observer o) {
  observers_.emplace_back(nextObserver_, std::move(o));
  Rewire();
  return nextObserver_++;
}

void Session::RemoveObserver(int id) {
  std::erase_if(observers_, [id](auto& p) { return p.first == id; });
  Rewire();
}

void Session::Rewire() {
  if (!traceOut_ && observers_.empty()) {
    engine_.GetTrace().SetSink(nullptr);
    return;
  }
  engine_.GetTrace().SetSink([this](const TraceEvent& ev) {
    if (traceOut_) *traceOut_ << ev.json << '\n';
    // Observers may remove themselves; walk a copy.
    auto copy = observers_;
    for (auto& [id, o] : copy) o(ev);
  });
}

std::string LoadFailedLine(size_t problems) {
  return "sepsis-story: the scene did not load (" + std::to_string(problems) + " problem" +
         (problems == 1 ? "" : "s") + ")";
}

bool LoadOrReport(Session& session, const std::function<void(const std::string&)>& report) {
  const auto problems = session.Load();
  if (problems.empty()) return true;
  for (const auto& p : problems) report(p.Line());
  report(LoadFailedLine(problems.size()));
  return false;
}

bool LoadOrReport(Session& session) {
  return LoadOrReport(session,
                      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
}

}  // namespace ss
