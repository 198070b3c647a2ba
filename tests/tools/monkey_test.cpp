// The random-input driver: seeds over the story as built finish and replay byte for byte, the
// script it writes plays the same through the program, a story that cannot move on is caught,
// and restarts and the Replay and Back loop keep live memory flat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "monkey.hpp"
#include "support/files.hpp"

namespace ss::monkey {
namespace {

const std::string kStory = SS_ASSET_DIR "/story.json";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Seeds of a few lengths: each survives its random events, the recovery reaches the end
// screen, and a new session playing its script traces the same bytes.
TEST(Monkey, SeedsFinishTheStoryAndReplayToTheSameTrace) {
  struct Case {
    uint64_t seed;
    int events;
  } cases[] = {{1, 50}, {2, 600}, {11, 2000}};
  for (const Case& c : cases) {
    const RunResult run = RunSeed(kStory, c.seed, c.events);
    EXPECT_TRUE(run.outcome.ok) << "seed " << c.seed << ": " << run.outcome.kind << ": "
                                << run.outcome.detail;
    EXPECT_GT(run.storyEndSeconds, 0) << "seed " << c.seed;
    const Outcome again = CheckReplay(kStory, run);
    EXPECT_TRUE(again.ok) << "seed " << c.seed << ": " << again.detail;
  }
  EXPECT_NE(RunSeed(kStory, 3, 100).script, RunSeed(kStory, 4, 100).script);
}

// What the driver writes is an ordinary headless script: the program plays it to the same trace.
TEST(Monkey, TheWrittenScriptPlaysTheSameThroughTheProgram) {
  test::TempDir dir;
  const RunResult run = RunSeed(kStory, 5, 400);
  ASSERT_TRUE(run.outcome.ok) << run.outcome.detail;
  {
    std::ofstream script(dir / "seed.script");
    for (const auto& line : run.script) script << line << '\n';
  }
  const std::string cmd = std::string(SS_STORY_BIN) + " --headless --script " +
                          (dir / "seed.script") + " --trace " + (dir / "trace.jsonl");
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_TRUE(Slurp(dir / "trace.jsonl") == run.trace) << "the traces differ";
}

// A transparent picture that takes taps, lying over Next (and Finish, in the same place) for
// good: the keyboard may still get past it in the random events, but taps cannot, and the
// recovery reports the soft-lock with the screen it stuck on.
TEST(Monkey, APictureLyingOverNextForGoodIsASoftLock) {
  test::TempDir dir;
  std::filesystem::copy(SS_ASSET_DIR, dir.Path(), std::filesystem::copy_options::recursive);
  nlohmann::json scene = nlohmann::json::parse(Slurp(dir / "story.json"));
  scene["elements"].push_back({{"name", "Cover"},
                               {"pos", {780, -465}},
                               {"size", {420, 220}},
                               {"image", {{"color", {1, 1, 1, 0}}, {"tap", true}}}});
  std::ofstream(dir / "story.json") << scene.dump();

  const Budget quick{60, 600};
  const RunResult run = RunLines(dir / "story.json", {}, quick);
  EXPECT_FALSE(run.outcome.ok);
  EXPECT_EQ(run.outcome.kind, "soft-lock");
  EXPECT_NE(run.outcome.detail.find("no later screen for 60 s"), std::string::npos)
      << run.outcome.detail;
  // The same scene without the cover finishes from the same start.
  EXPECT_TRUE(RunLines(kStory, {}, quick).outcome.ok);
}

// Restarts from the end screen rebuild the story each time; what stays alive does not grow.
TEST(Reliability, FiftyRestartsKeepLiveMemoryFlat) {
  const MemoryFigures m = Restarts(kStory, 50, 10, 10);
  ASSERT_TRUE(m.outcome.ok) << m.outcome.kind << ": " << m.outcome.detail;
  EXPECT_EQ(m.rounds, 50);
  EXPECT_TRUE(Flat(m, 1.0)) << m.firstBytes << " -> " << m.lastBytes << " bytes";
}

TEST(Reliability, TenMinutesOfReplayAndBackKeepLiveMemoryFlat) {
  const MemoryFigures m = Soak(kStory, 600, 2, 3);
  ASSERT_TRUE(m.outcome.ok) << m.outcome.kind << ": " << m.outcome.detail;
  EXPECT_GE(m.storySeconds, 600);
  EXPECT_TRUE(Flat(m, 1.0)) << m.firstBytes << " -> " << m.lastBytes << " bytes";
}

}  // namespace
}  // namespace ss::monkey
