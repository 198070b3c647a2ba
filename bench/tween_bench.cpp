// 2. Tween updates: ours beside tweeny's, 1000 float tweens and 1000 colour tweens.
#include <benchmark/benchmark.h>

#include "alloc_count.hpp"
#include "cases.hpp"

namespace {

constexpr int kTweens = 1000;

// `Case` must be constructible from a tween count and have a Frame() that advances them all by one
// frame; sharing this loop keeps the measurements alike.
template <class Case>
void TweenFrames(benchmark::State& state) {
  Case c(kTweens);
  for (int i = 0; i < 300; ++i) c.Frame();  // past a restart, so every vector has its capacity
  bench::StartCountingAllocations();
  for (auto _ : state) {
    c.Frame();
    // Makes the compiler treat the tweened values in memory as read, so it cannot drop writes that
    // nothing here uses.
    benchmark::ClobberMemory();
  }
  const bench::AllocStats a = bench::StopCountingAllocations();
  state.SetItemsProcessed(state.iterations() * kTweens);
  // The rate is tweens times iterations over elapsed time, and kInvert flips it into time per
  // tween: a frame of 5 us over 1000 tweens shows as 5 ns.
  state.counters["time_per_tween"] =
      benchmark::Counter(static_cast<double>(kTweens), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(a.count) / static_cast<double>(state.iterations());
}

void BM_Tween_Float_Ours(benchmark::State& s) { TweenFrames<bench::OurFloatTweens>(s); }
void BM_Tween_Float_Tweeny(benchmark::State& s) { TweenFrames<bench::TweenyFloatTweens>(s); }
void BM_Tween_Color_Ours(benchmark::State& s) { TweenFrames<bench::OurColorTweens>(s); }
void BM_Tween_Color_Tweeny(benchmark::State& s) { TweenFrames<bench::TweenyColorTweens>(s); }
BENCHMARK(BM_Tween_Float_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tween_Float_Tweeny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tween_Color_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tween_Color_Tweeny)->Unit(benchmark::kMicrosecond);

}  // namespace
