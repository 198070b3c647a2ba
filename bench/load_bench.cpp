// 4. Loading a 500-element scene from JSON text held in memory.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cases.hpp"
#include "scene/loader.hpp"

namespace {

constexpr int kElements = 500;

void Load(benchmark::State& state, bool activate) {
  const std::string text = bench::MakeSceneText(kElements);
  const std::string folder = std::filesystem::temp_directory_path().string();
  ss::Engine engine;
  size_t elements = 0;
  for (auto _ : state) {
    auto problems = ss::LoadSceneText(text, "bench.json", folder, engine, bench::NoTypes());
    if (!problems.empty()) {
      state.SkipWithError(problems.front().Line().c_str());
      break;
    }
    if (activate) engine.Activate();
    elements = engine.Elements().size() - 1;  // less the root
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["json_bytes"] = static_cast<double>(text.size());
}

// Each load first clears the previous copy of the scene out of the engine, as a reload does.
void BM_LoadScene(benchmark::State& state) { Load(state, false); }
void BM_LoadScene_AndActivate(benchmark::State& state) { Load(state, true); }
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene_AndActivate)->Unit(benchmark::kMillisecond);

}  // namespace
