// 3. Routine resumes beside bare coroutine resumes, and what sleeping routines cost a frame.
#include <benchmark/benchmark.h>

#include "alloc_count.hpp"
#include "cases.hpp"

namespace {

template <class Case>
void Resumes(benchmark::State& state, Case& c, int perFrame) {
  for (int i = 0; i < 10; ++i) c.Frame();
  const uint64_t before = c.Resumes();
  bench::StartCountingAllocations();
  for (auto _ : state) c.Frame();
  const bench::AllocStats a = bench::StopCountingAllocations();
  if (c.Resumes() - before != static_cast<uint64_t>(state.iterations()) * perFrame)
    state.SkipWithError("a routine was not resumed once a frame");
  state.counters["time_per_resume"] = benchmark::Counter(
      perFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(a.count) / static_cast<double>(state.iterations());
}

// Arg: routines resumed each frame.
void BM_Resume_Routine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::SchedulerFrames c(n, 0);
  Resumes(state, c, n);
}
void BM_Resume_BareCoroutine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  bench::BareCoroutines c(n);
  Resumes(state, c, n);
}
BENCHMARK(BM_Resume_Routine)->Arg(1)->Arg(100);
BENCHMARK(BM_Resume_BareCoroutine)->Arg(1)->Arg(100);

// Arg: routines asleep on a long timed wait, beside one routine resumed each frame.
void BM_Frame_WithSleepers(benchmark::State& state) {
  const int sleepers = static_cast<int>(state.range(0));
  bench::SchedulerFrames c(1, sleepers);
  Resumes(state, c, 1);
  state.counters["sleepers"] = static_cast<double>(c.scheduler.SleeperCount());
}
BENCHMARK(BM_Frame_WithSleepers)->Arg(0)->Arg(1000);

// Arg: routines resumed each frame besides the starter, which starts a one-frame routine in
// every frame (so the queue is put back in order, and a frame taken and given back, each frame).
void BM_Frame_StartingARoutine(benchmark::State& state) {
  const int others = static_cast<int>(state.range(0));
  bench::StartingFrames c(others);
  const uint64_t startsBefore = c.Starts() + 10;  // Resumes runs 10 frames first
  const uint64_t heapBefore = ss::RoutineFramePool::Get().HeapFrames();
  Resumes(state, c, others + 1);
  if (c.Starts() - startsBefore != static_cast<uint64_t>(state.iterations()))
    state.SkipWithError("a routine was not started once a frame");
  // Routine frames the pool could not hold (it is reserved for all of them: 0).
  state.counters["heap_frames"] =
      static_cast<double>(ss::RoutineFramePool::Get().HeapFrames() - heapBefore);
}
BENCHMARK(BM_Frame_StartingARoutine)->Arg(10)->Arg(100);

}  // namespace
