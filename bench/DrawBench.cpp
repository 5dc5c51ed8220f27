// Cost of drawing one frame of an IO match at 1280 x 720 with SDL's software renderer into an
// offscreen surface (the path screenshots take, and the window's fallback without a GPU); it
// opens no window and needs no video driver. The
// match is stepped between draws, untimed, so every draw sees a fresh frame; only Draw and the
// flush of SDL's command queue are timed. The views: wherever the bot swims (mostly the
// middle of the arena); the player held along the sea floor, the top wall, the left wall
// (IOMatchDrawSide) and the right wall, each swept along its edge over the run; and held in
// each of the four corners. DEEPFIN_DRAW_SHOTS=DIR keeps each view's last frame as a BMP there,
// the same frame from build to build, to compare what a change to the drawing shows.
//   build/bench/bench/deepfin_bench --benchmark_filter=Draw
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
//   allocations, the same machine, mean per frame (allocs_per_frame, bytes_per_frame):
//     before: middle 572 / 2.4 MB, floor 399 / 2.5 MB, wall 395 / 3.0 MB, at 3.2 / 3.5 / 3.2 ms
//     mean (3.6 / 3.8 / 3.5 ms p95). SDL's software renderer stretches a tinted or blended copy
//     through a buffer of the destination's size, and a turned or flipped one through several.
//     Now: middle 16 / 28 kB, floor 10 / 69 kB, wall 8 / 64 kB, at 3.1 / 3.7 / 3.3 ms mean
//     (3.3 / 4.8 / 3.7 ms p95). Every sprite keeps a stretched copy of the size it is drawn at,
//     restretched in place while that size changes a little; turned and flipped ones, second
//     sizes and particles are drawn from it as textured triangles; parts of copies wider than
//     the output are stretched into one scratch texture. What is left is texts that change and
//     textures made for the first time. The floor view lost a little to the triangles of the
//     flipped scenery along it.
//   a window frame (IOMatchWindowFrame, under Xvfb, vsync off), draw and present:
//     software renderer: before 572 allocations / 6.1 MB (and the window's pixels shown through
//     an OpenGL texture), now 19 / 14 kB, the present's own included; Mesa's OpenGL on the
//     CPU: 115 / 3.4 MB before and after, all of them in Mesa and the X connection (the
//     frame's pixels, copied by the driver on every present).
//   every edge and corner (three runs each, before and after, back to back, core 12 of the
//   shared machine), mean / p95 ms; the `before` is the draw as it stood above, measured again
//   (a later run, with tinted copies kept only after eight frames alike, agreed with these
//   where the machine was quiet enough to tell):
//     middle       4.2-4.7 / 4.8-5.6  ->  1.6-2.1 / 1.8-2.8
//     floor        6.1-6.4 / 7.7-8.0  ->  2.5-2.7 / 3.4-3.7
//     top wall     3.9-4.5 / 4.7-5.3  ->  2.0-2.2 / 2.5-2.8
//     left wall    4.6-4.9 / 5.2-5.9  ->  2.3-2.4 / 2.9-3.1
//     right wall   4.2-5.1 / 5.1-6.1  ->  2.4-2.7 / 3.1-3.4
//     floor, left  5.3-6.4 / 6.0-7.4  ->  2.9-3.2 / 3.9-4.0
//     floor, right 5.3-5.8 / 6.1-6.9  ->  2.5-3.1 / 2.9-3.8
//     top, left    4.4-4.7 / 5.0-5.4  ->  2.2-2.4 / 2.6-3.1
//     top, right   3.6-4.7 / 4.0-5.3  ->  2.2-2.5 / 2.9-3.2
//     The sweeps' max (18-25 ms before and after, not in the corners, which hold still) is
//     the frame or two that paint scenery met for the first time. Allocations: 15 / 21 kB a
//     frame in the middle before, 12 / 14 kB after; 4 to 9 a frame along the edges and in the
//     corners (before 7 to 10). Most of those left are 16 bytes each, SDL setting up a copy's
//     blitting again when its tint is switched on or off: a world label draws its shadow and
//     then itself from one text texture, differently tinted. The rest are kept copies made
//     again at a new size. What was done: pictures larger than
//     the output (the sea, the side walls, the sand under the floor) are stretched whole by a
//     stretch of our own, SDL's pixels exactly (tests/engine/LinearStretchTest.cpp) but about twice
//     as fast, and only the window that shows, their opaque columns or rows copied unblended;
//     stretched copies are drawn only over their pictures' non-transparent box; turned and flipped
//     sprites are turned by us from their kept copy instead of SDL's triangles (several times
//     slower, through its general blending); tinted copies drawn the same way frame after frame are
//     kept tinted, since SDL blends a tinted copy through a slow general path too; interface
//     pictures of one colour are filled rectangles; and the output is not cleared under the sea.
//     What is left is mostly stretching the sea (about 0.5 ms, in every frame the camera's zoom
//     changes, which is most of them), blending the scenery (SDL's per-pixel alpha blend), and the
//     walk for world labels. Screenshots match those drawn before but for rounding: edges a pixel
//     over where a large picture is now placed whole, turned sprites sampled a texel over here
//     and there, tints off by a level or two.
//   the window frame, the same way: Mesa's OpenGL 13.3-14.3 ms mean before, 12.7-13.0 after
//     (its path is not ours to change: the same figures within the machine's wander); SDL's
//     software renderer 4.4-5.1 -> 2.4-3.3 ms, 18 -> 15 allocations a draw.
//
// Each view also counts the heap allocations and bytes of a draw (anything in the process that
// calls malloc, SDL's own temporary surfaces included), as allocs_per_frame and
// bytes_per_frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchMatch.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SdlRenderer.h"
#include "scenes/Game.h"
#include "scenes/MatchSettings.h"

// Every malloc of the process passes here (the executable's definition wins over the C
// library's for the shared libraries too); only counted while a draw is being measured.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<bool> drawCounting{false};
std::atomic<long> drawAllocations{0};
std::atomic<long> drawBytes{0};
void CountDrawAllocation(std::size_t bytes) {
  if (!drawCounting.load(std::memory_order_relaxed)) return;
  drawAllocations.fetch_add(1, std::memory_order_relaxed);
  drawBytes.fetch_add(static_cast<long>(bytes), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
  CountDrawAllocation(n);
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  CountDrawAllocation(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  CountDrawAllocation(n);
  return __libc_realloc(p, n);
}
}
#define DEEPFIN_COUNTS_DRAW_ALLOCATIONS 1
#endif

namespace {

// Where the player is held during the timed frames: nowhere (it swims where the bot takes it,
// mostly the middle of the arena), swept along one edge of the arena, or held in one corner.
enum class Place {
  Free,
  Floor,
  Top,
  LeftWall,
  RightWall,
  FloorLeft,
  FloorRight,
  TopLeft,
  TopRight
};

// The player's position for frame `i` of `n`, or false to leave it where it is.
bool PlayerAt(Place place, int i, int n, engine::Vec2& at) {
  using deepfin::settings::kArenaX;
  using deepfin::settings::kArenaY;
  // Sweeps most of the edge over the run, so the frames see all the scenery along it.
  const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
  const float alongX = kArenaX.x + 10 + t * (kArenaX.y - kArenaX.x - 20);
  const float alongY = kArenaY.x + 10 + t * (kArenaY.y - kArenaY.x - 20);
  const float left = kArenaX.x + 2, right = kArenaX.y - 2;
  const float bottom = kArenaY.x + 2, top = kArenaY.y - 2;
  switch (place) {
    case Place::Free:
      return false;
    case Place::Floor:
      at = {alongX, bottom};
      return true;
    case Place::Top:
      at = {alongX, top};
      return true;
    case Place::LeftWall:
      at = {left, alongY};
      return true;
    case Place::RightWall:
      at = {right, alongY};
      return true;
    case Place::FloorLeft:
      at = {left, bottom};
      return true;
    case Place::FloorRight:
      at = {right, bottom};
      return true;
    case Place::TopLeft:
      at = {left, top};
      return true;
    case Place::TopRight:
      at = {right, top};
      return true;
  }
  return false;
}

void DrawFrames(benchmark::State& state, Place place, const char* name) {
  constexpr int kWidth = 1280, kHeight = 720;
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
  long allocations = 0, bytes = 0;
  {
    engine::SdlRenderer draw(renderer);
    // The first draw paints every sprite's texture: not what a frame costs.
    draw.Draw(e);
    SDL_RenderFlush(renderer);
    for (auto _ : state) {
      placePlayer();
      e.Step(1.0f / 60);
#ifdef DEEPFIN_COUNTS_DRAW_ALLOCATIONS
      const long allocationsBefore = drawAllocations.load(), bytesBefore = drawBytes.load();
      drawCounting = true;
#endif
      auto start = std::chrono::steady_clock::now();
      draw.Draw(e);
      SDL_RenderFlush(renderer);
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
#ifdef DEEPFIN_COUNTS_DRAW_ALLOCATIONS
      drawCounting = false;
      allocations += drawAllocations.load() - allocationsBefore;
      bytes += drawBytes.load() - bytesBefore;
#endif
      state.SetIterationTime(seconds);
      micros.push_back(seconds * 1e6);
    }
  }
  SDL_DestroyRenderer(renderer);
  // DEEPFIN_DRAW_SHOTS=DIR keeps each view's last frame as DIR/<benchmark>.bmp, to compare
  // what a change to the drawing shows.
  if (const char* dir = std::getenv("DEEPFIN_DRAW_SHOTS")) {
    SDL_SaveBMP(surface, (std::string(dir) + "/" + name + ".bmp").c_str());
  }
  SDL_FreeSurface(surface);
  if (micros.empty()) return;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double v : micros) sum += v;
  state.counters["mean_us"] = sum / static_cast<double>(micros.size());
  state.counters["p95_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  state.counters["max_us"] = sorted.back();
  const double n = static_cast<double>(micros.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / n;
}

void IOMatchDraw(benchmark::State& state) {
  DrawFrames(state, Place::Free, "IOMatchDraw");
}
void IOMatchDrawFloor(benchmark::State& state) {
  DrawFrames(state, Place::Floor, "IOMatchDrawFloor");
}
void IOMatchDrawTop(benchmark::State& state) {
  DrawFrames(state, Place::Top, "IOMatchDrawTop");
}
void IOMatchDrawSide(benchmark::State& state) {
  DrawFrames(state, Place::LeftWall, "IOMatchDrawSide");
}
void IOMatchDrawRightSide(benchmark::State& state) {
  DrawFrames(state, Place::RightWall, "IOMatchDrawRightSide");
}
void IOMatchDrawFloorLeft(benchmark::State& state) {
  DrawFrames(state, Place::FloorLeft, "IOMatchDrawFloorLeft");
}
void IOMatchDrawFloorRight(benchmark::State& state) {
  DrawFrames(state, Place::FloorRight, "IOMatchDrawFloorRight");
}
void IOMatchDrawTopLeft(benchmark::State& state) {
  DrawFrames(state, Place::TopLeft, "IOMatchDrawTopLeft");
}
void IOMatchDrawTopRight(benchmark::State& state) {
  DrawFrames(state, Place::TopRight, "IOMatchDrawTopRight");
}

// A window frame of the IO match as the game runs it: events, the frame, drawing and presenting
// on the window's renderer (accelerated where the display offers it; SDL_RENDER_DRIVER=software
// picks the fallback). Needs a display (an X server such as Xvfb, or Wayland): under SDL's
// dummy or offscreen video driver, which SDL also falls back to without one, a present shows
// nothing, so the benchmark skips itself. The label names the video driver and the renderer
// measured. Counts the allocations of drawing and presenting (draw_allocs_per_frame) and of
// the whole frame (frame_allocs_per_frame).
void IOMatchWindowFrame(benchmark::State& state) {
  std::unique_ptr<engine::Engine> match = bench::WarmBotMatch(deepfin::Modes::IO);
  if (!match) {
    state.SkipWithError("the game did not start");
    return;
  }
  engine::Engine& e = *match;
  std::string error;
  engine::WindowOptions options;
  options.vsync = false;
  auto window = engine::Window::Open(options, error);
  if (!window) {
    error = "no window to measure (a display is needed): " + error;
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
  if (driver == "dummy" || driver == "offscreen") {
    error = "the video driver is '" + driver + "', which shows nothing: run under a display";
    state.SkipWithError(error.c_str());
    return;
  }
  SDL_RendererInfo info{};
  const std::string renderer =
      SDL_GetRendererInfo(window->renderer(), &info) == 0 && info.name ? info.name : "unknown";
  state.SetLabel(driver + ", " + renderer);
  std::vector<double> micros;
  long drawAllocs = 0, frameAllocs = 0, drawBytesTotal = 0;
  {
    engine::SdlRenderer draw(window->renderer());
    for (int i = 0; i < 30; ++i) {
      window->PumpEvents(e);
      e.Step(1.0f / 60);
      draw.Draw(e);
      window->Present();
    }
    for (auto _ : state) {
#ifdef DEEPFIN_COUNTS_DRAW_ALLOCATIONS
      const long frameBefore = drawAllocations.load();
      drawCounting = true;
#endif
      window->PumpEvents(e);
      e.Step(1.0f / 60);
#ifdef DEEPFIN_COUNTS_DRAW_ALLOCATIONS
      const long drawBefore = drawAllocations.load(), bytesBefore = drawBytes.load();
#endif
      auto start = std::chrono::steady_clock::now();
      draw.Draw(e);
      window->Present();
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
#ifdef DEEPFIN_COUNTS_DRAW_ALLOCATIONS
      drawCounting = false;
      drawAllocs += drawAllocations.load() - drawBefore;
      drawBytesTotal += drawBytes.load() - bytesBefore;
      frameAllocs += drawAllocations.load() - frameBefore;
#endif
      state.SetIterationTime(seconds);
      micros.push_back(seconds * 1e6);
    }
  }
  if (micros.empty()) return;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  const double n = static_cast<double>(micros.size());
  state.counters["p95_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocs) / n;
  state.counters["draw_bytes_per_frame"] = static_cast<double>(drawBytesTotal) / n;
  state.counters["frame_allocs_per_frame"] = static_cast<double>(frameAllocs) / n;
}

BENCHMARK(IOMatchDraw)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawTop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawSide)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawRightSide)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawFloorLeft)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawFloorRight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawTopLeft)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchDrawTopRight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(IOMatchWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
