// Frame cost of whole matches, headless, with the bot at the controls. The arena is warmed up
// for a few seconds first so every enemy is in and the field is being eaten.
//   cmake -S . -B build/bench -DDEEPFIN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/bench --target deepfin_bench && build/bench/bench/deepfin_bench
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Game.h"

namespace {

void Match(benchmark::State& state, deepfin::Modes mode) {
  engine::Log::Init({}, true);
  engine::Engine::Options o;
  o.seed = 42;
  o.store = engine::ProfileStore::InMemory();
  engine::Engine e(std::move(o));
  deepfin::LaunchSettings s;
  s.mode = mode;
  s.bot = true;
  if (!deepfin::StartGame(e, s).empty()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < 60 * 5; ++i) e.Step(1.0f / 60);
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
