#pragma once
// A sprite: a named picture the game draws procedurally. Its size in world units is
// pixels / pixelsPerUnit. The pixels are made by `paint` when the renderer first needs them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgba;  // row-major, top row first, 0xAABBGGRR in memory order R,G,B,A
};

struct SpriteData {
  std::string name;
  int width = 64, height = 64;  // pixels
  float pixelsPerUnit = 64;
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size
  std::function<void(PixelBuffer&)> paint;
  Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};
using Sprite = std::shared_ptr<const SpriteData>;

}  // namespace engine
