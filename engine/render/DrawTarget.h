#pragma once
// What every part of the renderer draws into during one frame: SDL's renderer, its output size
// in pixels and the frame's number (for the caches' least-recently-used bookkeeping).

#include <SDL.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct DrawTarget {
  SDL_Renderer* renderer = nullptr;
  int width = 1, height = 1;  // output pixels
  long frame = 0;
  bool software = false;  // SDL's software renderer: every stretch, turn or flip is done on the CPU
};

// The top left `uv` fraction of `texture` ({1, 1}: all of it) over `dst`, turned by `angle` degrees
// clockwise about `center` (relative to dst) and flipped by `flip` (SDL_RendererFlip bits), tinted
// by `tint`, as two textured triangles. One SDL_RenderGeometry call per triangle: SDL takes a
// single call that makes a rectangle for a copy, and the software renderer makes a copy of a
// stretched, tinted or flipped texture through buffers it allocates; triangles it draws straight
// onto the output (sampling the nearest texel). The texture's own colour and alpha modulation play
// no part (SDL's triangles take the corners' colours only), and are left as they are, so a copy
// drawn both ways in one frame keeps its blitting set up.
void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst, double angle,
              SDL_FPoint center, int flip, SDL_Color tint, SDL_FPoint uv = {1, 1});

// A colour channel (0 to 1) as SDL's byte.
inline Uint8 ColorByte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace engine
