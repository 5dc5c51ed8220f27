// The renderer's own linear stretch against SDL's: the same pixels for the whole picture, and
// windows of it that join into the whole.
#include "engine/render/LinearStretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Checks engine::LinearStretch pixel for pixel against SDL_SoftStretchLinear, with SDL's result as
// the reference. For each case a seeded random picture is stretched by SDL, then by the engine in
// one call, then again window by window. Both engine results must equal SDL's exactly, with no
// tolerance. Pixels are 32-bit and stored row by row without padding, so a picture's pitch is its
// width times four bytes.
struct Picture {
  int w, h;
  std::vector<std::uint32_t> pixels;
};

// Random pixels, or rows of one random colour each.
Picture Random(int w, int h, bool rowsOfOneColour, std::uint32_t seed) {
  std::mt19937 draw(seed);
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y) {
    // Drawn for every row, even when each pixel then draws its own colour. The sequence depends
    // only on the seed, so a failing case repeats exactly.
    const std::uint32_t rowColour = draw();
    for (int x = 0; x < w; ++x)
      p.pixels[static_cast<std::size_t>(y) * w + x] = rowsOfOneColour ? rowColour : draw();
  }
  return p;
}

Picture BySdl(Picture& src, int w, int h) {
  Picture out{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  // Both surfaces wrap the vectors' memory instead of copying it: SDL writes straight into out,
  // and freeing the surfaces leaves the pixels alone.
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.pixels.data(), src.w, src.h, 32,
                                                         src.w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), w, h, 32, w * 4,
                                                       SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return out;
}

struct Case {
  const char* name;
  int srcW, srcH, fullW, fullH;
  bool rowsOfOneColour;
};

const Case kCases[] = {
    {"magnified", 7, 5, 61, 43, false},
    {"magnified far, as the sea", 32, 18, 777, 433, false},
    {"shrunk", 64, 40, 23, 17, false},
    {"same size", 16, 16, 16, 16, false},
    {"wider, shorter", 100, 3, 37, 90, false},
    {"one texel wide", 1, 9, 40, 30, false},
    {"one texel tall", 9, 1, 30, 5, false},
    {"rows of one colour", 12, 20, 301, 47, true},
};

TEST(LinearStretch, MakesSdlsPixelsForTheWholePictureAndAnyWindowOfIt) {
  // One object serves all cases, so anything it keeps from one pair of sizes must not disturb the
  // next.
  engine::LinearStretch stretch;
  std::uint32_t seed = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Picture src = Random(c.srcW, c.srcH, c.rowsOfOneColour, seed++);
    const Picture expected = BySdl(src, c.fullW, c.fullH);

    std::vector<std::uint32_t> whole(expected.pixels.size(), 0);
    stretch.Stretch(src.pixels.data(), src.w, src.h, src.w * 4, c.fullW, c.fullH,
                    {0, 0, c.fullW, c.fullH}, whole.data(), c.fullW * 4);
    // Differences are counted so that a mismatch gives one failure, not one per pixel.
    int differ = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differ += whole[i] != expected.pixels[i];
    EXPECT_EQ(differ, 0) << "of " << whole.size() << " pixels";

    // Windows of uneven sizes, each written into a buffer of its own with a wider pitch, laid
    // side by side.
    std::vector<std::uint32_t> joined(expected.pixels.size(), 0);
    // Rounding up this way gives at most three columns and two rows, the last ones cut to fit. For
    // 61 by 43 the steps are 21 and 22, so widths are 21, 21, 19 and heights 22, 21.
    const int stepX = c.fullW / 3 + 1, stepY = c.fullH / 2 + 1;
    for (int y = 0; y < c.fullH; y += stepY)
      for (int x = 0; x < c.fullW; x += stepX) {
        const engine::LinearStretch::Window win{x, y, std::min(stepX, c.fullW - x),
                                                std::min(stepY, c.fullH - y)};
        // Counted in pixels here, but Stretch takes bytes, hence the times four below. The five
        // spare pixels per row catch a stretch that assumes rows are packed, and the copy leaves
        // them out.
        const int pitch = win.w + 5;
        std::vector<std::uint32_t> part(static_cast<std::size_t>(pitch) * win.h, 0);
        stretch.Stretch(src.pixels.data(), src.w, src.h, src.w * 4, c.fullW, c.fullH, win,
                        part.data(), pitch * 4);
        for (int j = 0; j < win.h; ++j)
          for (int i = 0; i < win.w; ++i)
            joined[static_cast<std::size_t>(y + j) * c.fullW + x + i] =
                part[static_cast<std::size_t>(j) * pitch + i];
      }
    differ = 0;
    for (std::size_t i = 0; i < joined.size(); ++i) differ += joined[i] != expected.pixels[i];
    EXPECT_EQ(differ, 0) << "windows joined, of " << joined.size() << " pixels";
  }
}

}  // namespace
