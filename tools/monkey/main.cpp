// sepsis-monkey: seeded random input over the whole story, kept scripts checked again, failing
// scripts made short, and the long restart and soak runs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "monkey.hpp"

namespace fs = std::filesystem;
using namespace ss::monkey;

namespace {

// Reads the command line and runs one mode, tried in the order check, reduce, restarts, soak,
// seeded run. Checked and seeded runs end in Report, which replays a passing run's script and
// compares the traces; restarts and soak end in Memory. Reduction starts this same program again
// with --check for each candidate and reads the verdict from what Report prints, so Report's
// wording and the strings FailureOf searches for must change together.
const char kUsage[] =
    "Usage: sepsis-monkey [--scene FILE] MODE\n"
    "  --seed N --events N [--script OUT] [--trace OUT]\n"
    "                      random events from the seed, then the recovery; the trace replayed\n"
    "  --check FILE        play a kept script, then the recovery; the trace replayed\n"
    "  --reduce FILE OUT   the shortest lines of FILE found that still fail the same way\n"
    "  --restarts N        N restarts from the end screen; live memory flat within 1%\n"
    "  --soak SECONDS      story time looping through Replay and Back; live memory flat\n"
    "Exit status: 0 passed; 1 a check failed; 2 bad usage.\n";

// An empty string or -1 means the option was not given; main picks the mode from these values
// alone.
struct Args {
  std::string scene, script, trace, check, reduce, reduceOut;
  long long seed = -1, events = -1, restarts = -1;
  double soak = -1;
  bool quick = false;  // --check without the recovery
};

// The story is looked for beside the executable, so the working directory does not matter; only
// when the link cannot be read does the current directory stand in.
std::string DefaultScene() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ((ec ? fs::current_path() : exe.parent_path()) / "assets" / "story.json").string();
}

// Accepts a decimal number from 0 to max and leaves out untouched otherwise. "12x" stops at the x
// and is refused, as is an empty string; a number too big for long long comes back as the largest
// one, which the test against max refuses.
bool Whole(const char* s, long long max, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (!*s || *end || v < 0 || v > max) return false;
  out = v;
  return true;
}

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string f = argv[i];
    if (f == "--quick") {
      a.quick = true;
      continue;
    }
    // Moves i on as it reads, so the loop does not take a value for the next option. --reduce
    // calls it a second time for its output path.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = next();
    if (!v) return false;
    if (f == "--scene")
      a.scene = v;
    else if (f == "--script")
      a.script = v;
    else if (f == "--trace")
      a.trace = v;
    else if (f == "--check")
      a.check = v;
    else if (f == "--seed") {
      if (!Whole(v, 1ll << 62, a.seed)) return false;
    } else if (f == "--events") {
      // The limits on events and restarts also keep them within int, to which main casts them.
      if (!Whole(v, 10'000'000, a.events)) return false;
    } else if (f == "--restarts") {
      if (!Whole(v, 1'000'000, a.restarts)) return false;
    } else if (f == "--soak") {
      long long s = 0;
      if (!Whole(v, 864'000, s)) return false;
      a.soak = static_cast<double>(s);
    } else if (f == "--reduce") {
      a.reduce = v;
      const char* out = next();
      if (!out) return false;
      a.reduceOut = out;
    } else {
      return false;
    }
  }
  return true;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& l : lines) out << l << '\n';
  // Closing flushes the last buffered lines, so a full disk shows in the stream's state before it
  // is tested.
  out.close();
  return static_cast<bool>(out);
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return true;
}

// The run's own checks and the replay's, as one line; status 0 or 1.
int Report(const std::string& what, const std::string& scene, const RunResult& run) {
  Outcome o = run.outcome;
  // The replay is compared only after a run that passed, so a failure of the run itself is the one
  // reported.
  if (o.ok) o = CheckReplay(scene, run);
  if (o.ok) {
    std::printf("%s: ok, the end screen at %.1f s of story time, %zu script lines", what.c_str(),
                run.storyEndSeconds, run.script.size());
    if (run.randomDeepest >= 1000)
      std::printf("; the random events reached the end screen");
    else if (run.randomDeepest > 0)
      std::printf("; the random events reached screen %d", run.randomDeepest);
    std::printf("\n");
    return 0;
  }
  std::printf("%s: FAIL %s: %s\n", what.c_str(), o.kind.c_str(), o.detail.c_str());
  return 1;
}

// ---- reduction: delta debugging over the script's lines, each candidate in a process of its
// own so that a crash or a sanitizer report is a failure like any other.

std::string Quoted(const std::string& s) {
  std::string q = "'";
  // A single quote cannot stand inside a single-quoted shell word: it closes the word, adds an
  // escaped quote and opens the word again, so it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// How the lines fail when checked: "FAIL <kind>" as printed, "crash" for a run that ended
// without a verdict or with a sanitizer's report after it, empty when they pass.
std::string FailureOf(const std::string& self, const std::string& scene,
                      const std::vector<std::string>& lines, const std::string& tmp,
                      bool quick = false) {
  if (!WriteLines(tmp, lines)) return "cannot write " + tmp;
  const std::string cmd = Quoted(self) + " --scene " + Quoted(scene) + " --check " + Quoted(tmp) +
                          (quick ? " --quick" : "") + " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return "crash";
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = pclose(pipe);
  // A printed verdict counts before the exit status. From "x: FAIL soft-lock: no later screen" the
  // 7 characters of the mark are skipped, the first word is "soft-lock:", and the result is "FAIL
  // soft-lock".
  if (auto at = out.find(": FAIL "); at != std::string::npos) {
    std::istringstream words(out.substr(at + 7));
    std::string kind;
    words >> kind;
    if (!kind.empty() && kind.back() == ':') kind.pop_back();
    return "FAIL " + kind;
  }
  if (status == 0 && out.find(": ok,") != std::string::npos) return {};
  return "crash";
}

int Reduce(const std::string& self, const std::string& scene, const std::string& in,
           const std::string& outPath) {
  std::vector<std::string> all, lines;
  if (!ReadLines(in, all)) {
    std::fprintf(stderr, "sepsis-monkey: cannot read '%s'\n", in.c_str());
    return 2;
  }
  for (const auto& l : all) {
    // What follows the marker is the old recovery; the check plays a fresh one after the lines, so
    // it must not be part of them.
    if (l == kRecoveryMarker) break;
    if (!l.empty() && l[0] != '#') lines.push_back(l);
  }
  const std::string tmp = outPath + ".try";
  const std::string want = FailureOf(self, scene, lines, tmp);
  if (want.empty()) {
    std::printf("%s passes: nothing to reduce\n", in.c_str());
    return 1;
  }
  // A failure within the lines themselves needs no recovery after them to show.
  const bool quick = want == "FAIL quit" || want == "FAIL left" || want == "FAIL script";
  // A candidate must fail in the same way, not just fail, or the reduction could drift to a
  // different failure.
  auto fails = [&](const std::vector<std::string>& candidate) {
    return FailureOf(self, scene, candidate, tmp, quick) == want;
  };
  size_t n = 2;
  while (lines.size() >= 2) {
    // Rounded up so that at most n chunks cover all lines: 10 lines with n = 4 give chunks of 3,
    // 3, 3 and 1. Each candidate leaves one chunk out.
    const size_t chunk = (lines.size() + n - 1) / n;
    bool smaller = false;
    for (size_t start = 0; start < lines.size(); start += chunk) {
      std::vector<std::string> rest(lines.begin(), lines.begin() + static_cast<long>(start));
      rest.insert(rest.end(),
                  lines.begin() + static_cast<long>(std::min(start + chunk, lines.size())),
                  lines.end());
      if (fails(rest)) {
        lines = std::move(rest);
        // One chunk is gone, so one fewer keeps the chunk size about the same: 10 lines less 3
        // leave 7, and n = 3 gives chunks of 3 again.
        n = std::max<size_t>(n - 1, 2);
        smaller = true;
        break;
      }
    }
    if (smaller) continue;
    // Chunks are single lines by now and none could be left out, so the search ends; otherwise it
    // goes on with finer chunks.
    if (n >= lines.size()) break;
    n = std::min(n * 2, lines.size());
  }
  // Waits side by side read better as one: the same frames, so the script fails the same.
  auto framesOf = [](const std::string& l) -> long long {
    if (l.rfind("wait ", 0) == 0) return std::llround(std::stod(l.substr(5)) * kFps);
    if (l.rfind("frames ", 0) == 0) return std::stoll(l.substr(7));
    return -1;
  };
  std::vector<std::string> merged;
  long long run = -1;  // frames of the waits being merged, or -1
  for (const auto& l : lines) {
    const long long f = framesOf(l);
    if (f >= 0 && run >= 0) {
      // "frames 3" followed by "frames 4" becomes "frames 7". A wait with no other beside it keeps
      // its own wording.
      run += f;
      merged.back() = "frames " + std::to_string(run);
      continue;
    }
    // Any other command gives -1 here, which ends the run of waits.
    run = f;
    merged.push_back(l);
  }
  // The merged script is itself checked and dropped if it no longer fails the same way.
  if (merged.size() < lines.size() && fails(merged)) lines = std::move(merged);
  std::error_code ec;
  fs::remove(tmp, ec);
  std::vector<std::string> kept{"# reduced from " + fs::path(in).filename().string() + " (" + want +
                                ")"};
  kept.insert(kept.end(), lines.begin(), lines.end());
  if (!WriteLines(outPath, kept)) {
    std::fprintf(stderr, "sepsis-monkey: cannot write '%s'\n", outPath.c_str());
    return 2;
  }
  std::printf("%s: %zu lines still %s\n", outPath.c_str(), lines.size(), want.c_str());
  return 0;
}

int Memory(const char* what, const MemoryFigures& m) {
  // Tested first because the byte figures are filled in only for a run that passed and had enough
  // rounds to compare.
  if (!m.outcome.ok) {
    std::printf("%s: FAIL %s: %s\n", what, m.outcome.kind.c_str(), m.outcome.detail.c_str());
    return 1;
  }
  const bool flat = Flat(m, 1.0);
  std::printf("%s: %s, %d rounds over %.0f s of story time, live heap %zu -> %zu bytes (%+.3f%%)\n",
              what, flat ? "flat" : "FAIL grows", m.rounds, m.storySeconds, m.firstBytes,
              m.lastBytes, m.changePercent);
  return flat ? 0 : 1;
}

// Warm-up and windows: a tenth of the rounds each, at most a hundred.
int Window(int rounds) { return std::max(1, std::min(100, rounds / 10)); }

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (argc < 2 || !Parse(argc, argv, a)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string scene = a.scene.empty() ? DefaultScene() : a.scene;
  if (!a.check.empty()) {
    std::vector<std::string> lines;
    if (!ReadLines(a.check, lines)) {
      std::fprintf(stderr, "sepsis-monkey: cannot read '%s'\n", a.check.c_str());
      return 2;
    }
    return Report(a.check, scene, RunLines(scene, lines, {}, !a.quick));
  }
  // The program's own name is passed on as the command to start for each candidate.
  if (!a.reduce.empty()) return Reduce(argv[0], scene, a.reduce, a.reduceOut);
  if (a.restarts > 0) {
    const int n = static_cast<int>(a.restarts);
    return Memory("restarts", Restarts(scene, n, Window(n), Window(n)));
  }
  if (a.soak > 0) {
    // A round of the loop is about 50 s of story time.
    const int rounds = static_cast<int>(a.soak / 50);
    // The estimated rounds only size the warm-up and windows; the soak itself stops by story time.
    // For 3600 s the estimate is 72 rounds, which gives windows of 7.
    return Memory("soak", Soak(scene, a.soak, Window(rounds), Window(rounds)));
  }
  // A seeded run needs both numbers, though zero events is allowed. --restarts 0 or --soak 0 alone
  // also ends up here, with the usage text.
  if (a.seed < 0 || a.events < 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const RunResult run = RunSeed(scene, static_cast<uint64_t>(a.seed), static_cast<int>(a.events));
  // Written before the verdict, so a failing seed leaves a script that --check and --reduce can
  // take.
  if (!a.script.empty() && !WriteLines(a.script, run.script)) {
    std::fprintf(stderr, "sepsis-monkey: cannot write '%s'\n", a.script.c_str());
    return 2;
  }
  if (!a.trace.empty()) {
    std::ofstream out(a.trace, std::ios::binary);
    out << run.trace;
  }
  return Report("seed " + std::to_string(a.seed), scene, run);
}
