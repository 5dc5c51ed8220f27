// Cost of drawing one frame of an IO match at 1280 x 720 with SDL's software renderer into an
// offscreen surface (the path screenshots take, and the window's fallback without a GPU). The
// match is stepped between draws, untimed, so every draw sees a fresh frame; only Draw and the
// flush of SDL's command queue are timed.
//   build/render/bench/deepfin_bench --benchmark_filter=Draw
//
// Measured (Release, one core of a 15-core build machine shared with other builds, so the
// figures wander by about a millisecond from run to run):
//   at first: mean 496 ms, p95 522 ms per frame. Every tinted copy reaching outside the
//     output was scaled through a buffer the size of its whole destination, and the arena
//     walls and the sea are thousands of pixels across at this zoom.
//   now: mean 4.6 to 5.7 ms, p95 5.9 to 7.5 ms per frame. Copies larger than the output are
//     cut to the texels that show, textures are in the target's format, opaque ones are
//     copied without blending, and the walk for particle systems no longer casts every
//     component. About half of what is left is scaling the sea.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SdlRenderer.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Game.h"

namespace {

void IOMatchDraw(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 720;
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  engine::Log::Init({}, true);
  engine::Engine::Options o;
  o.seed = 42;
  o.store = engine::ProfileStore::InMemory();
  engine::Engine e(std::move(o));
  deepfin::LaunchSettings s;
  s.mode = deepfin::Modes::IO;
  s.bot = true;
  if (!deepfin::StartGame(e, s).empty()) {
    state.SkipWithError("the game did not start");
    return;
  }
  e.render().SetSize(kWidth, kHeight);
  for (int i = 0; i < 60 * 5; ++i) e.Step(1.0f / 60);

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  std::vector<double> micros;
  {
    engine::SdlRenderer draw(renderer);
    // The first draw paints every sprite's texture: not what a frame costs.
    draw.Draw(e);
    SDL_RenderFlush(renderer);
    for (auto _ : state) {
      e.Step(1.0f / 60);
      auto start = std::chrono::steady_clock::now();
      draw.Draw(e);
      SDL_RenderFlush(renderer);
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      micros.push_back(seconds * 1e6);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  if (micros.empty()) return;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double v : micros) sum += v;
  state.counters["mean_us"] = sum / static_cast<double>(micros.size());
  state.counters["p95_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  state.counters["max_us"] = sorted.back();
}

BENCHMARK(IOMatchDraw)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
