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
};

// A colour channel (0 to 1) as SDL's byte.
inline Uint8 ColorByte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace engine
