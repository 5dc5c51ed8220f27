// Cost of drawing one frame of an IO match at 1280 x 720 with SDL's software renderer into an
// offscreen surface (the path screenshots take, and the window's fallback without a GPU). The
// match is stepped between draws, untimed, so every draw sees a fresh frame; only Draw and the
// flush of SDL's command queue are timed. Three views: wherever the bot swims (mostly the
// middle of the arena), the player held along the sea floor, and along the left wall, both
// swept along their edge over the run.
//   build/drawfix/bench/deepfin_bench --benchmark_filter=Draw
//
// Measured (Release, pinned to one core of a 15-core machine shared with other builds, so the
// figures wander by about a millisecond from run to run), mean / p95 / max per frame:
//   at first, middle only: mean 496 ms, p95 522 ms. Every tinted copy reaching outside the
//     output was scaled through a buffer the size of its whole destination, and the arena
//     walls and the sea are thousands of pixels across at this zoom. Then copies larger than
//     the output were cut to the texels that show, textures put in the target's format,
//     opaque ones copied without blending, and the walk for particle systems made cheaper.
//   before the floor and wall views were looked at (three runs):
//     middle 4.7-5.5 / 5.5-7.9 / 8.4-12.4 ms, floor 8.9-9.6 / 9.9-11.2 / 12.9-14.4 ms,
//     wall 8.2-8.6 / 9.6-10.6 / 10.2-13.3 ms.
//     Most of the floor's and wall's extra was the deep water beyond the arena (one-colour
//     squares, tinted and see-through): about 3 ms a frame to stretch and blend through the
//     renderer's slow tinted path; then the floor strips (1.4 ms) and the scenery partly off
//     screen, stretched whole.
//   now (three runs): middle 4.5-4.7 / 5.4-7.0 / 8.3-9.4 ms, floor 5.8-6.0 / 6.2-6.5 /
//     9.5-9.6 ms, wall 4.4 / 4.6-5.1 / 5.0-5.8 ms. One-colour sprites are copied, untinted
//     and unstretched, from a tinted fill over just the pixels they cover; large sprites no
//     larger than the output keep a stretched copy, so only what shows is blended. What is
//     left is mostly stretching the sea (2 ms in every view) and the floor strips, which are
//     wider than the output and still take the cut path. Screenshots match those drawn before
//     pixel for pixel but over the deep water, which differs by 3 levels at most: SDL rounds
//     the untinted blend a little differently.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SdlRenderer.h"
#include "scenes/Game.h"
#include "scenes/MatchSettings.h"

namespace {

// Where the player is held during the timed frames: nowhere (it swims where the bot takes it,
// mostly the middle of the arena), along the sea floor, or along the left wall.
enum class Place { Free, Floor, Side };

// The player's position for frame `i` of `n`, or false to leave it where it is.
bool PlayerAt(Place place, int i, int n, engine::Vec2& at) {
  using deepfin::settings::kArenaX;
  using deepfin::settings::kArenaY;
  // Sweeps most of the edge over the run, so the frames see all the scenery along it.
  const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
  switch (place) {
    case Place::Free:
      return false;
    case Place::Floor:
      at = {kArenaX.x + 10 + t * (kArenaX.y - kArenaX.x - 20), kArenaY.x + 2};
      return true;
    case Place::Side:
      at = {kArenaX.x + 2, kArenaY.x + 10 + t * (kArenaY.y - kArenaY.x - 20)};
      return true;
  }
  return false;
}

void DrawFrames(benchmark::State& state, Place place) {
  constexpr int kWidth = 1280, kHeight = 720;
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::unique_ptr<engine::Engine> match = bench::WarmBotMatch(deepfin::Modes::IO);
  if (!match) {
    state.SkipWithError("the game did not start");
    return;
  }
  engine::Engine& e = *match;
  e.render().SetSize(kWidth, kHeight);

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  const int frames = static_cast<int>(state.max_iterations);
  int frame = 0;
  auto placePlayer = [&] {
    engine::Vec2 at;
    if (!PlayerAt(place, frame++, frames, at)) return;
    if (engine::GameObject* p = e.FindWithTag("Player"))
      p->transform().SetPosition({at.x, at.y, 0});
  };
  // Lets the camera settle on the edge before anything is timed.
  for (int i = 0; i < 30; ++i) {
    placePlayer();
    frame = 0;
    e.Step(1.0f / 60);
  }
  std::vector<double> micros;
  {
    engine::SdlRenderer draw(renderer);
    // The first draw paints every sprite's texture: not what a frame costs.
    draw.Draw(e);
    SDL_RenderFlush(renderer);
    for (auto _ : state) {
      placePlayer();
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

void IOMatchDraw(benchmark::State& state) {
  DrawFrames(state, Place::Free);
}
void IOMatchDrawFloor(benchmark::State& state) {
  DrawFrames(state, Place::Floor);
}
void IOMatchDrawSide(benchmark::State& state) {
  DrawFrames(state, Place::Side);
}

BENCHMARK(IOMatchDraw)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawSide)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
