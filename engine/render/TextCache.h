#pragma once
// Rendered strings as textures, white on transparent (tinted when drawn), one per string, pixel
// size and alignment; the least recently used of a few hundred is replaced by a new one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FontCache.h"
#include "engine/ui/Ui.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextCache {
 public:
  static constexpr std::size_t kSize = 256;  // rendered strings kept

  struct Entry {
    std::uint64_t hash = 0;
    std::string text;
    int px = 0, align = 0;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    long lastUsed = 0;
  };

  explicit TextCache(FontCache& fonts) : fonts_(fonts) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `s` at `px` pixels, several lines when it holds '\n' (aligned among themselves by
  // `align`); null when it cannot be drawn. Valid until the next Get or Clear.
  const Entry* Get(SDL_Renderer* renderer, const std::string& s, int px, Text::Align align,
                   long frame);
  void Clear();

 private:
  FontCache& fonts_;
  std::vector<Entry> entries_;
};

}  // namespace engine
