// Frame cost of whole matches, headless, with the bot at the controls. The arena is warmed up
// for a few seconds first so every enemy is in and the field is being eaten.
//   cmake -S . -B build/bench -DDEEPFIN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/bench --target deepfin_bench && build/bench/bench/deepfin_bench
#include <benchmark/benchmark.h>

#include "bench/BenchMatch.h"

namespace {

void Match(benchmark::State& state, deepfin::Modes mode) {
  std::unique_ptr<engine::Engine> match = bench::WarmBotMatch(mode);
  if (!match) {
    state.SkipWithError("the game did not start");
    return;
  }
  engine::Engine& e = *match;
  for (auto _ : state) e.Step(1.0f / 60);
  state.counters["objects"] = static_cast<double>(e.roots().size());
}

void IOMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::IO);
}
void SwordMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::Sword);
}
void TapMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::Tap);
}

BENCHMARK(IOMatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SwordMatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TapMatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
