// Runs the benchmarks, then prints the figures against their targets and the ratios of the
// side-by-side pairs, all taken from this one run (CPU time per iteration; with
// --benchmark_repetitions, the median of the repetitions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace {

// The results of one benchmark, gathered over its repetitions, with times already converted to
// nanoseconds.
struct Figures {
  std::vector<double> cpuNs;  // per iteration, one entry per repetition
  double medianNs = std::numeric_limits<double>::quiet_NaN();  // the median aggregate, if reported
  std::map<std::string, double> counters;
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is used only when stdout is a terminal, so redirected output carries no escape codes.
  SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // A failed run adds nothing; a benchmark with no other runs then has no entry, and its
      // summary lines are left out.
      if (r.error_occurred) continue;
      // run_name lacks the aggregate suffix, so repetitions and their median share one entry.
      Figures& f = figures_[r.run_name.str()];
      const double ns = r.GetAdjustedCPUTime() * Scale(r.time_unit);
      if (r.run_type == Run::RT_Iteration) {
        f.cpuNs.push_back(ns);
        // A later repetition overwrites the counters of an earlier one, whereas the median below
        // only fills in names not yet present.
        for (const auto& [name, c] : r.counters) f.counters[name] = c.value;
      } else if (r.aggregate_name == "median") {  // all there is with --benchmark_report_aggregates_only
        f.medianNs = ns;
        for (const auto& [name, c] : r.counters) f.counters.try_emplace(name, c.value);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Summary() const {
    std::printf("\nSummary (CPU time per iteration, median of repetitions)\n");
    std::printf("%-44s %14s %16s %s\n", "figure", "measured", "target", "met");
    Line("scene frame (us)", Ns("BM_SceneFrame") / 1e3, "<= 20", Ns("BM_SceneFrame") / 1e3 <= 20);
    Line("scene frame allocations per frame", Counter("BM_SceneFrame", "allocs_per_frame"), "0",
         Counter("BM_SceneFrame", "allocs_per_frame") == 0);
    // Both times are divided by 1000 to give a cost per tween; the divisor cancels out in the
    // ratio.
    Pair("float tween update (ns), ours", "BM_Tween_Float_Ours", "BM_Tween_Float_Tweeny", 1000, 0.5);
    Pair("colour tween update (ns), ours", "BM_Tween_Color_Ours", "BM_Tween_Color_Tweeny", 1000, 0.5);
    Pair("routine resume, 1 a frame (ns), ours", "BM_Resume_Routine/1", "BM_Resume_BareCoroutine/1", 1, 3);
    Pair("routine resume, 100 a frame (ns), ours", "BM_Resume_Routine/100", "BM_Resume_BareCoroutine/100", 100, 3);
    // The difference needs both figures, so the three lines appear together or not at all; none of
    // them is judged.
    if (Has("BM_Frame_WithSleepers/0") && Has("BM_Frame_WithSleepers/1000")) {
      const double a = Ns("BM_Frame_WithSleepers/0"), b = Ns("BM_Frame_WithSleepers/1000");
      Line("frame with 0 sleepers (ns)", a, "", true, false);
      Line("frame with 1000 sleepers (ns)", b, "~ the same", true, false);
      Line("  added by 1000 sleepers (ns)", b - a, "~ 0", true, false);
    }
    Line("frame starting a routine, 100 running (ns)", Ns("BM_Frame_StartingARoutine/100"), "", true,
         false);
    Line("  allocations per frame", Counter("BM_Frame_StartingARoutine/100", "allocs_per_frame"), "0",
         Counter("BM_Frame_StartingARoutine/100", "allocs_per_frame") == 0);
    Line("load 500-element scene (ms)", Ns("BM_LoadScene") / 1e6, "<= 10", Ns("BM_LoadScene") / 1e6 <= 10);
    Line("load and activate (ms)", Ns("BM_LoadScene_AndActivate") / 1e6, "", true, false);
  }

 private:
  static double Scale(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  bool Has(const std::string& n) const { return figures_.count(n) != 0; }
  // Sorts a copy of the repetitions and takes the middle: {3, 1, 2} gives 2, {4, 1, 3, 2} gives (2
  // + 3) / 2 = 2.5. Without single repetitions it falls back on the reported median, and an
  // unknown name gives NaN.
  double Ns(const std::string& n) const {
    auto it = figures_.find(n);
    if (it == figures_.end()) return kNone;
    std::vector<double> v = it->second.cpuNs;
    if (v.empty()) return it->second.medianNs;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
  }
  // A missing benchmark or counter gives NaN rather than 0, which would pass for a met target of
  // no allocations.
  double Counter(const std::string& n, const std::string& c) const {
    auto it = figures_.find(n);
    if (it == figures_.end() || !it->second.counters.count(c)) return kNone;
    return it->second.counters.at(c);
  }
  // NaN compares false with any target, so without the early return a filtered-out benchmark would
  // print "NO". With judged false the last column stays blank.
  void Line(const char* what, double v, const char* target, bool met, bool judged = true) const {
    if (std::isnan(v)) return;  // not run (filtered out)
    std::printf("%-44s %14.3f %16s %s\n", what, v, target, judged ? (met ? "yes" : "NO") : "");
  }
  // Prints both times and their ratio, judging only the ratio: 2 ns against 5 ns is 0.4, which
  // meets a limit of 0.5.
  void Pair(const std::string& what, const std::string& ours, const std::string& other, int per,
            double maxRatio) const {
    if (!Has(ours) || !Has(other)) return;
    const double a = Ns(ours) / per, b = Ns(other) / per;
    char target[32];
    std::snprintf(target, sizeof target, "<= %.1fx", maxRatio);
    Line(what.c_str(), a, "", true, false);
    Line("  the other", b, "", true, false);
    Line("  ratio ours / other", a / b, target, a / b <= maxRatio);
  }

  // Filled by ReportRuns during the run and only read by Summary and its helpers.
  std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  // Initialize removes the flags it knows from argv, so whatever is left over is an error for the
  // next check.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The summary has to wait until the run has returned, as the reporter has no complete figures
  // before then.
  reporter.Summary();
  benchmark::Shutdown();
  return 0;
}
