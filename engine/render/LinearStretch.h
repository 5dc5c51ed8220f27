#pragma once
// Linear stretching of 32-bit pixels as SDL's software stretch does it on x86 and ARM
// processors (SDL_SoftStretchLinear with its SSE2 or NEON code: the same texel grid and 7-bit
// weights, both directions summed before one rounding), pixel for pixel, but of any window of
// the stretched picture: a picture far larger than the output is made only where it shows, and
// windows made side by side join into the whole picture without a seam.
//
// Faster than SDL's for the same pixels: the vertical step is done once per source texel of a
// row instead of once per output pixel, and rows of one colour are filled.

#include <cstdint>
#include <vector>

namespace engine {

class LinearStretch {
 public:
  struct Window {
    int x = 0, y = 0, w = 0, h = 0;  // in the stretched picture, pixels from its top left
  };

  // Writes `window` of the `srcW` x `srcH` pixels at `src` (`srcPitch` bytes a row) stretched
  // whole to `fullW` x `fullH`, at `dst` (`dstPitch` bytes a row); the window must lie inside
  // the stretched picture. Channels are stretched alike, whatever their order. Reuses its
  // buffers: no allocation once they have grown to the widest window.
  void Stretch(const std::uint32_t* src, int srcW, int srcH, int srcPitch, int fullW, int fullH,
               Window window, std::uint32_t* dst, int dstPitch);

 private:
  // Where output column (or row) i of a stretch of n texels to `full` pixels samples: texel
  // `index` and the next one, the latter weighted `frac` of 128.
  struct Tap {
    int index, frac;
  };
  static Tap TapOf(int i, int n, int full);

  std::vector<Tap> columns_;  // of the window, `index` relative to the first texel used
  // Each column's pair of weights (the texel's, the next one's) once for every channel.
  std::vector<std::uint16_t> weights_;
  std::vector<std::uint16_t> row_;  // a row of source texels after the vertical step, 8 a texel
};

}  // namespace engine
