// Frame cost of whole matches, headless, with the bot at the controls, in every mode and in
// stress arenas of 100, 300, 1,000 and 2,000 enemies (UnlimitedIO, the arena grown to keep its
// densities). Each iteration is one frame of a match that is still being played: a match that
// ends is replaced, untimed, by a fresh one. `per_entity` is the frame's time over the fish
// and field items in play.
//   cmake -S . -B build/bench -DDEEPFIN_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/bench --target deepfin_bench && build/bench/bench/deepfin_bench
//
// Measured (Release, one run each on a shared 15-core machine, back to back; figures wander by
// a good part between runs), time per frame / per entity:
//   with every behaviour walked for every hook, each frame re-posting timed actions and
//   copying component lists, and the whole behaviour list re-sorted whenever one was made out
//   of execution order:
//     IO 130 us / 175 ns (741 entities), Sword 63.5 us, Tap 6.7 us,
//     crowd 100: 301 us / 140 ns, 300: 1.38 ms / 179 ns, 1,000: 15.1 ms / 522 ns (28,900).
//   with a list per hook, no allocation in a steady frame, new behaviours merged into their
//   place and holes closed in batches (the same entities: the matches play the same):
//     IO 95 us / 129 ns, Sword 59 us, Tap 6.2 us,
//     crowd 100: 223 us / 104 ns, 300: 922 us / 120 ns, 1,000: 9.0 ms / 311 ns.
//   then (another run, both back to back) before and after liveness checks without atomic
//   counting, the leaderboard finding known fish by a sorted search, renderers that keep
//   their place in the list, particle systems that keep the renderer of their sorting order,
//   new behaviours merged in from the first place that moves, and the visibility pass's
//   fields kept together:
//     before: IO 78 us / 106 ns, crowd 100: 179 us / 78 ns, 300: 739 us / 91 ns,
//             1,000: 4.5 ms / 149 ns;
//     after:  IO 71 us / 96 ns, crowd 100: 161 us / 71 ns, 300: 587 us / 72 ns,
//             1,000: 3.4 ms / 113 ns.
//   then (both back to back, on a slower day of the machine) before and after work done only
//   on change (resting colliders, those of bodies and the visibility pass of unheard renderers
//   skipped; world poses checked against the parent's on read), cells of 16 units, the
//   fish's per-frame work trimmed and game statics reset before each benchmark's matches:
//     before: IO 90 us / 121 ns, crowd 100: 204 us / 92 ns, 300: 773 us / 105 ns,
//             1,000: 5.4 ms / 191 ns;
//     after:  IO 53 us / 72 ns, crowd 100: 125 us / 55 ns, 300: 459 us / 57 ns,
//             1,000: 2.1 ms / 71 ns.
//   About half of what is left in the large arenas is Box2D's own step (its broadphase
//   pairing the moving fish against the field), the rest the fish's behaviours.
//   then (four runs each, alternating, pinned to one core of the machine while others built
//   on it: the spread is the machine's) before and after frames that nothing draws skipping
//   the presentation (level labels, danger arrows, the minimap, the leaderboard, particles and
//   the visibility pass, with the body animators it switches); the matches play the same:
//     before: IO 55-64 us / 74-86 ns, crowd 100: 130-147 us / 57-64 ns,
//             300: 468-529 us / 58-66 ns, 1,000: 2.1-3.4 ms / 69-115 ns,
//             2,000: 8.9 ms / 149 ns (two runs);
//     after:  IO 47-50 us / 64-67 ns, crowd 100: 111-122 us / 48-53 ns,
//             300: 432-498 us / 54-62 ns, 1,000: 1.9-2.3 ms / 65-76 ns,
//             2,000: 5.4-5.9 ms / 91-99 ns (two runs).
//   The stress arena's run report (--crowd N --seconds 40, medians of three alternating runs,
//   frame mean / p99) agrees: 100 fish 0.136 / 0.28 -> 0.111 / 0.24 ms, 300 0.470 / 0.73 ->
//   0.412 / 0.69 ms, 1,000 2.20 / 4.3 -> 1.78 / 3.1 ms, 2,000 7.5 / 12.0 -> 4.9 / 9.3 ms, with
//   no allocation in a steady frame either way; in a quieter spell before, 1,000 fish 1.78 ->
//   1.50 ms and 2,000 6.0 -> 3.9 ms. What is left is Box2D's step and the fish's behaviours
//   (steering: reading and turning the body's pose, the prey search), bound by memory.
//   the same day, apart from that, the field's coins, gems and food taken out of Box2D's tree
//   into the engine's own grid (FieldGrid) and their contacts looked up after each step: the
//   run report at 1,000 fish went from 2.3-2.4 to 1.3 ms (2,000: 6.6-6.8 to 4.3-4.8 ms, on a
//   busier machine), the tree's pairing of the moving fish against 40,000 resting proxies gone.
//   then, both changes and a cheaper software draw together, against the build before all
//   three (one core each, little else running, alternating, two runs of the benchmark):
//     before: IO 61.5-64.5 us / 83-87 ns, crowd 100: 152-160 us / 66-70 ns,
//             300: 498-529 us / 62-66 ns, 1,000: 2.5-3.1 ms / 85-103 ns,
//             2,000: 5.2-6.0 ms / 85-99 ns;
//     after:  IO 37.9-41.1 us / 51-55 ns, crowd 100: 81-92 us / 35-40 ns,
//             300: 254-299 us / 31-37 ns, 1,000: 1.09-1.18 ms / 37-40 ns,
//             2,000: 2.75-3.38 ms / 46-57 ns.
//   The run report (three runs each) went at 100 fish from 0.13 to 0.08 ms, 300 0.42-0.48 to
//   0.28-0.29, 1,000 1.8-2.2 to 1.05-1.12 (p99 2.7-4.0 to 1.5-2.0) and 2,000 5.8-7.1 to
//   2.4-2.8 ms (p99 9.5-11.8 to 4.2-5.4). These frames, 5 to 10 s into a match, cost more than
//   the report's later ones: the field is still whole and the crowd meets for the first time.
//   Of a 1,000-fish frame now, Box2D's step is about half: its broadphase moving the fish's
//   proxies (a sixth) and the clock it reads for its profile, five times per fish (a seventh).
#include <benchmark/benchmark.h>

#include "bench/BenchMatch.h"

namespace {

void Match(benchmark::State& state, deepfin::Modes mode, int crowd = 0) {
  bench::LiveMatch match(state, mode, crowd);
  if (!match.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) match.Frame();
  match.Report();
}

void IOMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::IO);
}
void UnlimitedIOMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::UnlimitedIO);
}
void SwordMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::Sword);
}
void UnlimitedSwordMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::UnlimitedSword);
}
void TapMatchFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::Tap);
}
void CrowdFrame(benchmark::State& state) {
  Match(state, deepfin::Modes::UnlimitedIO, static_cast<int>(state.range(0)));
}

// Fixed frame counts: finding one would warm a new match for every trial. A minute of play for
// the usual matches, so each sees its fish fight, eat and die; fewer for the large arenas.
constexpr int kBenchFrames = 3600;

BENCHMARK(IOMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBenchFrames);
BENCHMARK(UnlimitedIOMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBenchFrames);
BENCHMARK(SwordMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBenchFrames);
BENCHMARK(UnlimitedSwordMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBenchFrames);
BENCHMARK(TapMatchFrame)->Unit(benchmark::kMicrosecond)->Iterations(kBenchFrames);
BENCHMARK(CrowdFrame)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(CrowdFrame)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(CrowdFrame)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(CrowdFrame)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
