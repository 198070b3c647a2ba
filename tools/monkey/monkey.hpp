// Seeded random input over the whole story, and the long runs that watch its memory.
//
// A run plays the story headless in-process. Every event it makes is a line of a headless
// script, run through the same script runner as `sepsis-story --headless --script`, so the
// script it writes replays the run exactly. After the random events a recovery plays on as a
// person bent on finishing would; the run fails when the story stops moving on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ss::monkey {

struct Outcome {
  bool ok = true;
  std::string kind;    // what failed: "script", "soft-lock", "quit", "left", "trace", "reload"...
  std::string detail;  // one line, for the report
};

struct RunResult {
  Outcome outcome;
  std::vector<std::string> script;  // every line run, the recovery's after a marker line
  std::string trace;                // the whole trace, JSON lines
  double storyEndSeconds = 0;       // unscaled time when the end screen was reached
  int randomDeepest = 0;            // the latest screen the random events opened (1000: the end)
};

inline constexpr const char* kRecoveryMarker = "# recovery";
inline constexpr int kFps = 60;                      // what the headless runner uses unless told
inline constexpr int kWidth = 1920, kHeight = 1080;  // the headless runner's window

struct Budget {
  double noProgressSeconds = 180;  // a stretch this long without a later screen is a soft-lock
  double totalSeconds = 1500;      // the end screen must be reached within this much story time
};

// Makes `events` random events from `seed`, then the recovery.
RunResult RunSeed(const std::string& scene, uint64_t seed, int events, const Budget& budget = {});
// Plays the given lines (a kept script; anything after the recovery marker is dropped), then
// the recovery unless told not to (a reduction looking for a failure within the lines).
RunResult RunLines(const std::string& scene, const std::vector<std::string>& lines,
                   const Budget& budget = {}, bool recover = true);
// Plays the run's script again in a new session and compares the traces byte for byte.
Outcome CheckReplay(const std::string& scene, const RunResult& run);

// Live heap bytes: the allocator's own count (the sanitizers' under ASan).
size_t LiveHeapBytes();

struct MemoryFigures {
  size_t firstBytes = 0, lastBytes = 0;  // mean of the first and last windows after warm-up
  double changePercent = 0;
  int rounds = 0;
  double storySeconds = 0;
  Outcome outcome;
};
// `rounds` restarts through the end screen's restart control.
MemoryFigures Restarts(const std::string& scene, int rounds, int warmUp, int window);
// `seconds` of story time looping through Replay and Back on screens 4 and 10.
MemoryFigures Soak(const std::string& scene, double seconds, int warmUp, int window);
// Whether the last window's mean is within `percent` of the first's.
bool Flat(const MemoryFigures& m, double percent);

}  // namespace ss::monkey
