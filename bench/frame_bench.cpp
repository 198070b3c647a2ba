// 1. The cost of one engine frame of a synthetic scene, and its heap allocations.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "alloc_count.hpp"
#include "cases.hpp"

namespace {

// Counts of live tweens, running routines and sleepers are sampled after every frame, since a
// scene's load varies as it plays. The sums become averages once divided by the iteration count.
void BM_SceneFrame(benchmark::State& state) {
  bench::SceneFrame scene;
  scene.WarmUp();
  double tweens = 0, running = 0, sleepers = 0;
  // `fewest` starts at the largest size_t, so the first frame's count always replaces it.
  size_t fewest = ~size_t{0}, most = 0;
  // Counting starts after construction and WarmUp, so their allocations are left out of the
  // per-frame figures.
  bench::StartCountingAllocations();
  for (auto _ : state) {
    scene.Frame();
    const size_t live = scene.engine.Tweens().Count();
    tweens += static_cast<double>(live);
    fewest = std::min(fewest, live);
    most = std::max(most, live);
    running += static_cast<double>(scene.engine.Routines().RunningCount());
    sleepers += static_cast<double>(scene.engine.Routines().SleeperCount());
  }
  // Stopped before the counters are filled in, because adding to that map allocates too.
  const bench::AllocStats a = bench::StopCountingAllocations();
  const double frames = static_cast<double>(state.iterations());
  state.counters["elements"] = static_cast<double>(scene.engine.Elements().size() - 1);  // less the root
  state.counters["tweens_avg"] = tweens / frames;
  state.counters["tweens_min"] = static_cast<double>(fewest);
  state.counters["tweens_max"] = static_cast<double>(most);
  state.counters["routines_avg"] = running / frames;
  state.counters["sleepers_avg"] = sleepers / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(a.count) / frames;
  state.counters["alloc_bytes_per_frame"] = static_cast<double>(a.bytes) / frames;
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
