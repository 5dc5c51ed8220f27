#pragma once
// Fonts for the renderer's texts: DejaVu Sans (found through fontconfig, else at its Debian
// path), opened once per pixel size; the least recently used of a few sizes is closed when
// another is needed. SDL_ttf is started at the first request and stopped with the cache.

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
 public:
  static constexpr std::size_t kSize = 16;  // pixel sizes kept open

  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at `px` pixels, or null when texts cannot be drawn (textError() says why, and it
  // is logged once). `frame` marks it used.
  TTF_Font* Get(int px, long frame);
  // Empty while text can be drawn.
  const std::string& textError() const { return error_; }
  // Closes every font; they are opened again when needed.
  void Clear();

 private:
  bool Start();
  struct Font {
    int px = 0;
    TTF_Font* font = nullptr;
    long lastUsed = 0;
  };
  bool started_ = false;
  std::string file_;
  std::string error_;
  std::vector<Font> fonts_;
};

}  // namespace engine
