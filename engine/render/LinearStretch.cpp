#include "engine/render/LinearStretch.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr int kOne = 128;  // a whole weight: SDL's 7 bits of precision

const std::uint32_t* RowOf(const std::uint32_t* src, int pitch, int y) {
  return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(src) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
}
std::uint32_t* RowOf(std::uint32_t* dst, int pitch, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(dst) +
                                          static_cast<std::ptrdiff_t>(y) * pitch);
}

}  // namespace

// SDL's grid: a step of n / full texels in 16.16 fixed point, the first pixel's centre half a
// step in (rounded as SDL rounds it), less half a texel; pixels before the first texel's centre
// or past the last but one texel take the end texel whole.
LinearStretch::Tap LinearStretch::TapOf(int i, int n, int full) {
  const std::uint32_t step =
      (static_cast<std::uint32_t>(n) << 16) / static_cast<std::uint32_t>(full);
  const std::int64_t x0 = ((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  const std::int64_t fp = x0 + static_cast<std::int64_t>(i) * step;
  if (fp < 0) return {0, 0};
  const int index = static_cast<int>(fp >> 16);
  if (index > n - 2) return {n - 1, 0};
  return {index, static_cast<int>((fp >> 9) & (kOne - 1))};
}

void LinearStretch::Stretch(const std::uint32_t* src, int srcW, int srcH, int srcPitch, int fullW,
                            int fullH, Window window, std::uint32_t* dst, int dstPitch) {
  if (window.w <= 0 || window.h <= 0 || srcW <= 0 || srcH <= 0) return;
  const Tap first = TapOf(window.x, srcW, fullW);
  const Tap last = TapOf(window.x + window.w - 1, srcW, fullW);
  const int lo = first.index, hi = last.index + (last.frac > 0 ? 1 : 0);
  const int texels = hi - lo + 1;
  columns_.resize(static_cast<std::size_t>(window.w));
  weights_.resize(static_cast<std::size_t>(window.w) * 8);
  for (int x = 0; x < window.w; ++x) {
    Tap t = TapOf(window.x + x, srcW, fullW);
    columns_[static_cast<std::size_t>(x)] = {t.index - lo, t.frac};
    for (int c = 0; c < 4; ++c) {
      weights_[static_cast<std::size_t>(x) * 8 + 2 * c] = static_cast<std::uint16_t>(kOne - t.frac);
      weights_[static_cast<std::size_t>(x) * 8 + 2 * c + 1] = static_cast<std::uint16_t>(t.frac);
    }
  }
  // Eight values a texel: each channel of it and of the next, side by side, after the
  // vertical step (the last texel's next is itself, always weighted 0).
  row_.resize(static_cast<std::size_t>(texels) * 8);

  Tap previous{-1, -1};
  for (int y = 0; y < window.h; ++y) {
    std::uint32_t* out = RowOf(dst, dstPitch, y);
    const Tap v = TapOf(window.y + y, srcH, fullH);
    if (y > 0 && v.index == previous.index && v.frac == previous.frac) {
      std::memcpy(out, RowOf(dst, dstPitch, y - 1), static_cast<std::size_t>(window.w) * 4);
      continue;
    }
    previous = v;
    const std::uint32_t* top = RowOf(src, srcPitch, v.index) + lo;
    const std::uint32_t* bottom = v.frac > 0 ? RowOf(src, srcPitch, v.index + 1) + lo : top;
    // A row of one colour where the window takes it.
    bool flat = true;
    for (int k = 1; k < texels && flat; ++k) flat = top[k] == top[0] && bottom[k] == bottom[0];
    const int upper = kOne - v.frac, lower = v.frac;
    auto vertical = [&](int k, int channel) {
      const int shift = channel * 8;
      return static_cast<std::uint16_t>(((top[k] >> shift) & 0xFF) * upper +
                                        ((bottom[k] >> shift) & 0xFF) * lower);
    };
    if (flat) {
      std::uint32_t pixel = 0;
      for (int c = 0; c < 4; ++c)
        pixel |= static_cast<std::uint32_t>((vertical(0, c) * kOne) >> 14) << (c * 8);
      std::fill_n(out, window.w, pixel);
      continue;
    }
    int k = 0;
#if defined(__SSE2__)
    {
      // Two texels a time, each with the next: widened to 16 bits, weighted, summed.
      const __m128i zero = _mm_setzero_si128();
      const __m128i up = _mm_set1_epi16(static_cast<short>(upper));
      const __m128i down = _mm_set1_epi16(static_cast<short>(lower));
      for (; k + 1 < texels; ++k) {
        const __m128i t =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + k)), zero);
        const __m128i b =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + k)), zero);
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(t, up), _mm_mullo_epi16(b, down));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&row_[static_cast<std::size_t>(k) * 8]),
                         _mm_unpacklo_epi16(sum, _mm_unpackhi_epi64(sum, sum)));
      }
    }
#endif
    for (; k < texels; ++k) {
      const int next = std::min(k + 1, texels - 1);
      std::uint16_t* pair = &row_[static_cast<std::size_t>(k) * 8];
      for (int c = 0; c < 4; ++c) {
        pair[2 * c] = vertical(k, c);
        pair[2 * c + 1] = vertical(next, c);
      }
    }
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: each channel's pair of values times its pair of weights, summed,
    // shifted down by both steps' precision and packed, as SDL's SSE2 code does.
    const std::uint16_t* values = row_.data();
    const std::uint16_t* weights = weights_.data();
    const Tap* taps = columns_.data();
    auto pixel = [&](int at) {
      const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
          values + static_cast<std::ptrdiff_t>(taps[at].index) * 8));
      const __m128i weight = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(weights + static_cast<std::ptrdiff_t>(at) * 8));
      return _mm_srli_epi32(_mm_madd_epi16(pair, weight), 14);
    };
    for (; x + 4 <= window.w; x += 4) {
      const __m128i a = _mm_packs_epi32(pixel(x), pixel(x + 1));
      const __m128i b = _mm_packs_epi32(pixel(x + 2), pixel(x + 3));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(a, b));
    }
#endif
    for (; x < window.w; ++x) {
      const Tap& t = columns_[static_cast<std::size_t>(x)];
      const std::uint16_t* pair = &row_[static_cast<std::size_t>(t.index) * 8];
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) {
        const int value = (pair[2 * c] * (kOne - t.frac) + pair[2 * c + 1] * t.frac) >> 14;
        p |= static_cast<std::uint32_t>(std::min(value, 255)) << (c * 8);
      }
      out[x] = p;
    }
  }
}

}  // namespace engine
