// Runs one workload of cases.hpp for a fixed number of frames, for instruction counts under
// callgrind, which are repeatable whatever else the machine is doing:
//
//   valgrind --tool=callgrind --toggle-collect=ss_bench_measured ss_bench_count CASE FRAMES
//
// Only ss_bench_measured (the frames, not the setup) is counted. bench/callgrind.sh runs every
// case and prints the ratios. The program also prints the heap allocations made during the
// measured frames; to see where one comes from:
//
//   gdb -batch -ex 'break bench::OnCountedAllocation' -ex run -ex bt --args ss_bench_count scene 100
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "alloc_count.hpp"
#include "cases.hpp"
#include "scene/loader.hpp"

extern "C" __attribute__((noinline)) void ss_bench_measured(void (*frame)(void*), void* ctx, long frames) {
  for (long i = 0; i < frames; ++i) frame(ctx);
  asm volatile("" ::: "memory");
}

namespace {

template <class Case>
void Frame(void* c) {
  static_cast<Case*>(c)->Frame();
}

template <class Case>
bench::AllocStats Measure(Case& c, long frames) {
  bench::StartCountingAllocations();
  ss_bench_measured(&Frame<Case>, &c, frames);
  return bench::StopCountingAllocations();
}

struct Loading {
  std::string text = bench::MakeSceneText(500);
  std::string folder = std::filesystem::temp_directory_path().string();
  ss::Engine engine;
  void Frame() {
    if (!ss::LoadSceneText(text, "bench.json", folder, engine, bench::NoTypes()).empty()) std::abort();
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: ss_bench_count CASE FRAMES\n"
               "cases: scene float-ours float-tweeny color-ours color-tweeny resume-ours-1 resume-bare-1\n"
               "       resume-ours-100 resume-bare-100 sleepers-0 sleepers-1000 starting-100 load\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string name = argv[1];
  const long frames = std::atol(argv[2]);
  if (frames <= 0) return Usage();
  long units = frames;  // what the count is divided by: tween updates, resumes or frames
  bench::AllocStats a;
  if (name == "scene") {
    bench::SceneFrame c;
    c.WarmUp();
    a = Measure(c, frames);
  } else if (name == "float-ours" || name == "float-tweeny" || name == "color-ours" || name == "color-tweeny") {
    constexpr int n = 1000;
    units = frames * n;
    auto run = [&](auto& c) {
      for (int i = 0; i < 300; ++i) c.Frame();
      a = Measure(c, frames);
    };
    if (name == "float-ours") { bench::OurFloatTweens c(n); run(c); }
    if (name == "float-tweeny") { bench::TweenyFloatTweens c(n); run(c); }
    if (name == "color-ours") { bench::OurColorTweens c(n); run(c); }
    if (name == "color-tweeny") { bench::TweenyColorTweens c(n); run(c); }
  } else if (name.rfind("resume-", 0) == 0) {
    const int n = name.ends_with("-100") ? 100 : 1;
    units = frames * n;
    if (name.rfind("resume-ours", 0) == 0) {
      bench::SchedulerFrames c(n, 0);
      for (int i = 0; i < 10; ++i) c.Frame();
      a = Measure(c, frames);
    } else if (name.rfind("resume-bare", 0) == 0) {
      bench::BareCoroutines c(n);
      for (int i = 0; i < 10; ++i) c.Frame();
      a = Measure(c, frames);
    } else {
      return Usage();
    }
  } else if (name == "starting-100") {
    bench::StartingFrames c(100);
    for (int i = 0; i < 10; ++i) c.Frame();
    a = Measure(c, frames);
  } else if (name == "sleepers-0" || name == "sleepers-1000") {
    bench::SchedulerFrames c(1, name == "sleepers-0" ? 0 : 1000);
    for (int i = 0; i < 10; ++i) c.Frame();
    a = Measure(c, frames);
  } else if (name == "load") {
    Loading c;
    c.Frame();
    a = Measure(c, frames);
  } else {
    return Usage();
  }
  std::printf("case %s frames %ld units %ld allocations %llu bytes %llu\n", name.c_str(), frames, units,
              static_cast<unsigned long long>(a.count), static_cast<unsigned long long>(a.bytes));
  return 0;
}
