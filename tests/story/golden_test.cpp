// End to end: the program plays a committed script over the default story and its trace must
// match the committed one, line by line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "session/script.hpp"
#include "session/session.hpp"
#include "support/files.hpp"
#include "widgets/button_punch.hpp"

namespace ss::test {
namespace {

// A file that can't be opened gives an empty list, so a missing trace shows up as a difference in
// length. A newline at the end of the file adds no extra line.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(Golden, StartToTheFirstQuizMatchesTheCommittedTrace) {
  const std::string dir = std::string(SS_TEST_DIR) + "/golden/";
  const std::string script = dir + "start_to_14.script", golden = dir + "start_to_14.jsonl";
  TempDir tmp;
  const std::string trace = tmp / "trace.jsonl";
  // The program runs as a process of its own and writes to a temporary file, so a plain run leaves
  // the committed trace alone.
  const std::string cmd = std::string(SS_PROGRAM) +
                          " --headless --scene " SS_ASSET_DIR "/story.json --script " + script +
                          " --trace " + trace;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string regenerate = std::string(SS_PROGRAM) +
                                 " --headless --scene " SS_ASSET_DIR "/story.json --script " +
                                 script + " --trace " + golden;
  // The update comes before the comparison, which then sets this run's trace against a second
  // run's and still fails if the two differ.
  if (std::getenv("SS_UPDATE_GOLDEN")) {
    ASSERT_EQ(std::system(regenerate.c_str()), 0);
  }
  const auto want = Lines(golden), got = Lines(trace);
  // Compares the lines both traces have. If one has 10 lines and the other 12, and the first 10
  // agree, the length check below is what fails.
  for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
    ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1
                               << "; if the change is intended, run:\n  " << regenerate;
  ASSERT_EQ(got.size(), want.size()) << "if the change is intended, run:\n  " << regenerate;
}

// Where the shown pictures and captions rest at the end of a script step, as trace-like lines:
// only elements no tween, clip or pulse is moving, rounded to whole design pixels and
// hundredths of scale, and only those that changed since the last step.
class SettledRecorder {
 public:
  void Record(Engine& engine, std::vector<std::string>& out) {
    // An animator can move elements other than its own, so its targets are gathered first, before
    // any element is judged to be at rest.
    std::set<const Element*> animated;
    for (auto& e : engine.Elements())
      if (e->animator && e->animator->Enabled() && e->ActiveInHierarchy())
        for (Element* t : e->animator->targets) animated.insert(t);
    for (auto& up : engine.Elements()) {
      const Element& e = *up;
      if (!e.ActiveInHierarchy() || !(e.image || e.caption) || animated.count(&e) ||
          engine.Tweens().Running(e) || e.Get<ButtonPunch>())
        continue;
      std::ostringstream line;
      line << "{\"f\":" << engine.Frame() << ",\"settled\":\"" << e.Name() << "\",\"pos\":["
           << Round(e.position.x, 1) << "," << Round(e.position.y, 1) << "],\"scale\":["
           << Round(e.scale.x, 100) << "," << Round(e.scale.y, 100) << "]}";
      // The frame number is cut off before comparing: an element resting in the same place at
      // frames 60 and 120 is written once, with the 60.
      std::string state = line.str();
      state = state.substr(state.find(",\"settled"));
      // A name not seen before gets an empty entry here, which differs from any state, so its
      // first rest is written.
      if (last_[e.Name()] == state) continue;
      last_[e.Name()] = state;
      out.push_back(line.str());
    }
  }

 private:
  // With k = 100, 1.237 becomes 123.7, then 124, then 1.24; with k = 1 the result is a whole
  // number.
  static double Round(float v, double k) {
    const double r = std::round(v * k) / k;
    return r == 0 ? 0 : r;  // no "-0"
  }
  std::map<std::string, std::string> last_;
};

// This one plays the script inside the test, not through the program, because it has to look at
// the elements between commands.
TEST(Golden, TheStorysTurnsMatchTheCommittedTraceAndRestingPlaces) {
  const std::string dir = std::string(SS_TEST_DIR) + "/golden/";
  const std::string scriptPath = dir + "turns.script", golden = dir + "turns.jsonl";
  std::ifstream in(scriptPath);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript(text.str(), "turns.script", commands, error)) << error;
  Session session(SS_ASSET_DIR "/story.json", 1);
  std::vector<std::string> got;
  // Added before Load, so that events sent while loading are recorded too.
  session.AddObserver([&](const TraceEvent& e) { got.emplace_back(e.json); });
  ASSERT_TRUE(session.Load().empty());
  SettledRecorder settled;
  // Running one command at a time puts the resting places right after the events of the step that
  // led to them.
  for (const ScriptCommand& c : commands) {
    ASSERT_EQ(RunScript(session, {c}, 60, "turns.script", {}, error), 0) << error;
    settled.Record(session.GetEngine(), got);
  }
  const std::string regenerate = "SS_UPDATE_GOLDEN=1 " + std::string(SS_TEST_BINARY) +
                                 " --gtest_filter=Golden.TheStorysTurns*";
  // The block closes the file before Lines reads it back.
  if (std::getenv("SS_UPDATE_GOLDEN")) {
    std::ofstream outFile(golden);
    for (const auto& l : got) outFile << l << "\n";
  }
  const auto want = Lines(golden);
  for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
    ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1
                               << "; if the change is intended, run:\n  " << regenerate;
  ASSERT_EQ(got.size(), want.size()) << "if the change is intended, run:\n  " << regenerate;
}

}  // namespace
}  // namespace ss::test
