/*
 * Turns procedurally painted sprites into SDL textures and keeps the resized, tinted and rotated
 * copies used with SDL's software renderer. Of paints, uploads and measures a sprite, and the
 * other methods work from the entry it returns. Stretching and tinting read tex.surface, a view of
 * the texture's own pixels that exists only on the software renderer; without it they return null
 * or false. Turned reads the copy left by Stretched, so Stretched has to run first. BeginFrame
 * opens each frame by ageing the copies, and results held in a scratch texture last only until
 * that scratch is used again.
 */
#include "engine/render/TextureCache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "engine/render/Paint.h"

namespace engine {
namespace {

// Gives fully transparent pixels the mean colour of their visible neighbours, so that linear
// filtering at a shape's rim blends towards the shape's colour rather than towards black.
void BleedIntoTransparent(PixelBuffer& buf) {
  const int w = buf.width, h = buf.height;
  auto at = [&](int x, int y) -> std::uint32_t& {
    return buf.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)];
  };
  const std::vector<std::uint32_t> source = buf.rgba;
  auto src = [&](int x, int y) {
    return source[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (Paint::Unpack(src(x, y)).a > 0) continue;
      float r = 0, g = 0, b = 0;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          Color c = Paint::Unpack(src(nx, ny));
          if (c.a <= 0) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          ++n;
        }
      // Alpha stays 0, so the pixel remains invisible and only its colour changes. With one red
      // and one blue visible neighbour it becomes (0.5, 0, 0.5, 0). With no visible neighbour n is
      // 0 and the pixel is left alone, which also avoids dividing by zero. The colour spreads one
      // pixel deep, which is as far as linear filtering reaches from a visible texel.
      if (n) at(x, y) = Paint::Pack({r / n, g / n, b / n, 0});
    }
}

// The box of pixels not fully transparent, and the widest band of fully opaque whole columns
// or whole rows.
void FindShownAndSolid(const PixelBuffer& buf, SpriteTexture& entry) {
  const int w = buf.width, h = buf.height;
  auto alpha = [&](int x, int y) {
    return buf.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)] >>
           24;  // RGBA in memory order: alpha in the top byte
  };
  // The box starts inside out, so the first visible pixel sets all four sides. If maxX is still -1
  // after the scan, nothing was visible and the shown box is empty.
  int minX = w, minY = h, maxX = -1, maxY = -1;
  std::vector<char> columnSolid(static_cast<std::size_t>(w), 1),
      rowSolid(static_cast<std::size_t>(h), 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = alpha(x, y);
      if (a > 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
      // One pixel below full alpha rules out both its column and its row, so a flag still set
      // after the scan stands for a line that is opaque from end to end.
      if (a < 255)
        columnSolid[static_cast<std::size_t>(x)] = rowSolid[static_cast<std::size_t>(y)] = 0;
    }
  // The maxima are inclusive, hence the + 1: visible columns 3 to 7 give a width of 5.
  entry.shown =
      maxX < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
  // The longest run of solid lines.
  auto longest = [](const std::vector<char>& solid, int& from) {
    int best = 0, run = 0;
    for (int i = 0; i < static_cast<int>(solid.size()); ++i) {
      // run counts the solid lines ending at i. For the flags 1 0 1 1 1 the best run is 3, found
      // at i = 4, so from = 4 - 3 + 1 = 2. The strict comparison keeps the first of equally long
      // runs, and from is left untouched when no line is solid.
      run = solid[static_cast<std::size_t>(i)] ? run + 1 : 0;
      if (run > best) {
        best = run;
        from = i - run + 1;
      }
    }
    return best;
  };
  int column = 0, row = 0;
  const int columns = longest(columnSolid, column), rows = longest(rowSolid, row);
  // The bands are compared by area: in a 64 x 32 picture 10 solid columns cover 320 pixels and 6
  // solid rows cover 384, so the rows win. A fully opaque picture ties and is taken as columns,
  // which covers all of it. With no solid line at all entry.solid keeps its initial value.
  if (columns * h >= rows * w && columns > 0)
    entry.solid = {column, 0, columns, h};
  else if (rows > 0)
    entry.solid = {0, row, w, rows};
}

}  // namespace

// Maps the texel span [from, to) to output pixels with a margin of two texels for the blending at
// its edges. The outer span is widened and rounded outwards, so it holds every pixel the texels
// can touch; the inner one is narrowed and rounded inwards. For texels 10 to 20 of 64 drawn on 32
// pixels the outer span is 4 to 11 and the inner one 6 to 9. An inner span under four texels can
// end with last below first.
ShownSpan::ShownSpan(int from, int to, int texels, int pixels, bool outer) {
  const double scale = static_cast<double>(pixels) / texels;
  if (outer) {
    first = std::max(0, static_cast<int>(std::floor((from - 2) * scale)));
    last = std::min(pixels, static_cast<int>(std::ceil((to + 2) * scale)));
  } else {
    first = std::max(0, static_cast<int>(std::ceil((from + 2) * scale)));
    last = std::min(pixels, static_cast<int>(std::floor((to - 2) * scale)));
  }
  // Without this an empty span would still gain the outer margin and come out as a few pixels.
  if (to <= from) first = last = 0;
}

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  tinted_.reserve(kTintedCacheSize);
  // This capacity doubles as a limit: Tinted records no new wish once the list is full, so the
  // list never reallocates.
  asked_.reserve(2 * kTintedCacheSize);
}

TextureCache::~TextureCache() {
  Clear();
}

// Uploads a tightly packed buffer (pitch is width times 4) as a linearly filtered, alpha-blended
// texture that the caller owns. Streaming access is asked for when the pixels will be viewed
// through SurfaceOver, because SDL_LockTexture refuses static textures. Returns null when SDL
// cannot create the texture.
SDL_Texture* TextureCache::Make(SDL_Renderer* renderer, const PixelBuffer& buf, bool streaming) {
  SDL_Texture* t = SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_ARGB8888,
      streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, buf.width, buf.height);
  if (!t) return nullptr;
  const int pitch = buf.width * 4;
  std::vector<std::uint32_t> argb(buf.rgba.size());
  // RGBA32 is defined by byte order in memory and ARGB8888 by position in a 32-bit value, so the
  // channels have to be rearranged rather than copied.
  SDL_ConvertPixels(buf.width, buf.height, SDL_PIXELFORMAT_RGBA32, buf.rgba.data(), pitch,
                    SDL_PIXELFORMAT_ARGB8888, argb.data(), pitch);
  SDL_UpdateTexture(t, nullptr, argb.data(), pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Finds the sprite's entry by address or builds it, painting the picture on the way. The entry
// holds the sprite weakly, so the cache does not keep it alive, and an expired owner at a known
// address means that the entry belongs to a dead sprite.
SpriteTexture& TextureCache::Of(const Sprite& sprite) {
  const SpriteData* key = sprite.get();
  auto it = sprites_.find(key);
  if (it != sprites_.end()) {
    if (!it->second.owner.expired()) return it->second;
    // The address was reused by a new sprite.
    DropTinted(it->second.texture);
    // The tinted copies are found by the texture's address, which Free sets to null, so they are
    // dropped before it.
    Free(it->second);
    sprites_.erase(it);
  }
  SpriteTexture entry;
  entry.owner = sprite;
  PixelBuffer buf;
  buf.width = std::max(sprite->width, 1);
  buf.height = std::max(sprite->height, 1);
  // A sprite with no paint function becomes a plain white rectangle. One with a paint function
  // starts fully transparent, so it need only write the pixels it covers.
  buf.rgba.assign(static_cast<std::size_t>(buf.width) * static_cast<std::size_t>(buf.height),
                  sprite->paint ? 0u : 0xFFFFFFFFu);
  bool ok = true;
  if (sprite->paint) {
    try {
      sprite->paint(buf);
    } catch (const std::exception& ex) {
      spdlog::error("sprite '{}': paint failed: {}", sprite->name, ex.what());
      ok = false;
    }
    // paint receives the buffer itself and may change its size. The pixel count must still match,
    // since the steps below index by width and height, and the entry records the buffer's size
    // rather than the sprite's.
    if (ok && (buf.width <= 0 || buf.height <= 0 ||
               buf.rgba.size() !=
                   static_cast<std::size_t>(buf.width) * static_cast<std::size_t>(buf.height))) {
      spdlog::error("sprite '{}': paint left {} pixels for {} x {}", sprite->name, buf.rgba.size(),
                    buf.width, buf.height);
      ok = false;
    }
  }
  if (ok) {
    BleedIntoTransparent(buf);
    entry.texture = Make(renderer_, buf, software_);
    // A software texture is a surface whose pixels stay where they are while it lives: the
    // copies are stretched from them, without a second copy of the picture.
    if (entry.texture) entry.surface = SurfaceOver(entry.texture, buf.width, buf.height);
    if (!entry.texture) spdlog::error("sprite '{}': no texture: {}", sprite->name, SDL_GetError());
    entry.width = buf.width;
    entry.height = buf.height;
    entry.opaque = std::all_of(buf.rgba.begin(), buf.rgba.end(),
                               [](std::uint32_t p) { return Paint::Unpack(p).a >= 1; });
    // Compares packed values, so pixels that differ only in the colour hidden under zero alpha
    // still make the picture not flat.
    entry.flat = std::all_of(buf.rgba.begin(), buf.rgba.end(),
                             [&](std::uint32_t p) { return p == buf.rgba.front(); });
    if (entry.flat) entry.color = Paint::Unpack(buf.rgba.front());
    FindShownAndSolid(buf, entry);
    entry.clear = std::all_of(buf.rgba.begin(), buf.rgba.end(),
                              [](std::uint32_t p) { return Paint::Unpack(p).a <= 0; });
  }
  // A failed sprite is stored too, without a texture. Its paint is then not run again, nor its
  // error logged again, on every later request while the entry is kept.
  return sprites_.emplace(key, std::move(entry)).first->second;
}

// The surfaces are views over their textures' pixels and do not own them, so SDL_FreeSurface
// releases only the view. The pointers are nulled so that a second Free does nothing.
void TextureCache::Free(SpriteTexture& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (entry.scaled) SDL_DestroyTexture(entry.scaled);
  if (entry.surface) SDL_FreeSurface(entry.surface);
  if (entry.scaledSurface) SDL_FreeSurface(entry.scaledSurface);
  entry.texture = entry.scaled = nullptr;
  entry.surface = entry.scaledSurface = nullptr;
}

// Makes the scratch at least w x h. It grows on each axis and does not shrink: 100 x 40 followed
// by a request for 60 x 80 gives 100 x 80, so alternating shapes settle on one size. Growing
// replaces the texture, so pointers from earlier calls go stale. When shared is false the pixels
// are a separate surface and must be uploaded after writing.
bool TextureCache::EnsureScratch(Scratch& scratch, int w, int h) {
  if (scratch.pixels && scratch.pixels->w >= w && scratch.pixels->h >= h) return true;
  const int sw = std::max(w, scratch.pixels ? scratch.pixels->w : 0);
  const int sh = std::max(h, scratch.pixels ? scratch.pixels->h : 0);
  scratch.Free();
  scratch.texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, sw, sh);
  if (!scratch.texture) return false;
  // On the software renderer the scratch surface is the texture's own pixels (see Of): parts
  // are stretched straight into it.
  scratch.pixels = SurfaceOver(scratch.texture, sw, sh);
  scratch.shared = scratch.pixels != nullptr;
  if (!scratch.pixels)
    scratch.pixels = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!scratch.pixels) {
    scratch.Free();
    return false;
  }
  return true;
}

// Works for both kinds of pixels: SDL_FreeSurface frees the memory of a surface that allocated its
// own and leaves alone memory that was handed to it.
void TextureCache::Scratch::Free() {
  if (texture) SDL_DestroyTexture(texture);
  if (pixels) SDL_FreeSurface(pixels);
  texture = nullptr;
  pixels = nullptr;
  shared = false;
}

// Wraps the pixels of a streaming ARGB8888 texture in a surface without copying them. The lock
// serves only to learn the address and pitch; using them after the unlock relies on the software
// renderer keeping a texture's pixels in place, hence the software_ test. The surface must not be
// used once the texture is destroyed.
SDL_Surface* TextureCache::SurfaceOver(SDL_Texture* texture, int w, int h) const {
  void* pixels = nullptr;
  int pitch = 0;
  if (!software_ || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  SDL_UnlockTexture(texture);
  return s;
}

// Stretches src, or the whole picture when src is null, to w x h at the top left of target. With
// into, a view of target's pixels, it writes there directly; otherwise it goes through the parts_
// scratch and uploads the result, unless target is that scratch and already shares its pixels.
bool TextureCache::StretchInto(SpriteTexture& tex, const SDL_Rect* src, SDL_Texture* target, int w,
                               int h, SDL_Surface* into) {
  if (!tex.surface || w <= 0 || h <= 0) return false;
  // The whole picture: our stretch, SDL's pixels faster (see LinearStretch).
  auto whole = [&](SDL_Surface* to) {
    stretch_.Stretch(static_cast<const std::uint32_t*>(tex.surface->pixels), tex.surface->w,
                     tex.surface->h, tex.surface->pitch, w, h, {0, 0, w, h},
                     static_cast<std::uint32_t*>(to->pixels), to->pitch);
    return true;
  };
  if (into) {
    SDL_RenderFlush(renderer_);  // what was queued from the target is drawn first
    if (!src) return whole(into);
    SDL_Rect to{0, 0, w, h};
    return SDL_SoftStretchLinear(tex.surface, src, into, &to) == 0;
  }
  if (!EnsureScratch(parts_, w, h)) return false;
  // Copies queued from the scratch texture are drawn before its pixels change under them.
  if (parts_.shared) SDL_RenderFlush(renderer_);
  SDL_Rect to{0, 0, w, h};
  if (!src)
    whole(parts_.pixels);
  else if (SDL_SoftStretchLinear(tex.surface, src, parts_.pixels, &to) != 0)
    return false;
  if (target == parts_.texture && parts_.shared) return true;
  return SDL_UpdateTexture(target, &to, parts_.pixels->pixels, parts_.pixels->pitch) == 0;
}

// The scratch is sized before its texture is passed as the target. The same check inside
// StretchInto then finds it large enough and cannot replace the texture it was given.
SDL_Texture* TextureCache::StretchPart(SpriteTexture& tex, SDL_Rect src, int w, int h) {
  if (!EnsureScratch(parts_, w, h)) return nullptr;
  return StretchInto(tex, &src, parts_.texture, w, h) ? parts_.texture : nullptr;
}

// Renders only the given window of the picture as it would look stretched to fullW x fullH and
// flipped, so a large sprite costs no more than its window. The result lies in the top left
// window.w x window.h of the scratch texture. solid picks a second scratch, so a solid part and
// another part can be held at the same time.
SDL_Texture* TextureCache::StretchWindow(SpriteTexture& tex, int fullW, int fullH, SDL_Rect window,
                                         int flip, bool solid) {
  Scratch& scratch = solid ? solid_ : parts_;
  if (!tex.surface || window.w <= 0 || window.h <= 0 || !EnsureScratch(scratch, window.w, window.h))
    return nullptr;
  if (scratch.shared) SDL_RenderFlush(renderer_);
  // The window of the mirrored picture is the mirrored window of the picture, read backwards.
  const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
  // With fullW = 100, a mirrored window at x = 10 of width 20 reads from x = 100 - 10 - 20 = 70.
  // Reversing each row then puts column 89 first, which is what the mirrored picture shows at 10.
  const LinearStretch::Window from{mirrorX ? fullW - window.x - window.w : window.x,
                                   mirrorY ? fullH - window.y - window.h : window.y, window.w,
                                   window.h};
  auto* pixels = static_cast<std::uint32_t*>(scratch.pixels->pixels);
  const int pitch = scratch.pixels->pitch;
  stretch_.Stretch(static_cast<const std::uint32_t*>(tex.surface->pixels), tex.surface->w,
                   tex.surface->h, tex.surface->pitch, fullW, fullH, from, pixels, pitch);
  // Rows are stepped by pitch in bytes, because the scratch may be wider than the window.
  auto row = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
  };
  if (mirrorX)
    for (int y = 0; y < window.h; ++y) std::reverse(row(y), row(y) + window.w);
  // Swapping stops at half the height; going on would swap the rows back. The middle row of an odd
  // height stays where it is.
  if (mirrorY)
    for (int y = 0; y < window.h / 2; ++y)
      std::swap_ranges(row(y), row(y) + window.w, row(window.h - 1 - y));
  const SDL_Rect made{0, 0, window.w, window.h};
  if (!scratch.shared &&
      SDL_UpdateTexture(scratch.texture, &made, scratch.pixels->pixels, scratch.pixels->pitch) != 0)
    return nullptr;
  return scratch.texture;
}

// Rotates the copy made by Stretched, in software, into the turned_ scratch. It takes the bounding
// box of the turned rectangle, clips it to the output and fetches the nearest texel for each pixel
// in it. placed receives the box in output pixels and is set only once the pixels are made.
// Returns null when there is no readable copy, when the box misses the output or when the scratch
// cannot be made.
SDL_Texture* TextureCache::Turned(const SpriteTexture& tex, SDL_FRect dst, double angle,
                                  SDL_FPoint center, int flip, SDL_Color tint, int outW, int outH,
                                  SDL_Rect& placed) {
  const SDL_Surface* from = tex.scaledSurface;
  const int sw = tex.scaledW, sh = tex.scaledH;
  if (!from || sw <= 0 || sh <= 0 || dst.w <= 0 || dst.h <= 0) return nullptr;
  // SDL's angle turns clockwise on the y-down output, as DrawQuad turns.
  const float radians = static_cast<float>(angle) * kDeg2Rad;
  const float c = std::cos(radians), s = std::sin(radians);
  const float px = dst.x + center.x, py = dst.y + center.y;
  float minX = px, maxX = px, minY = py, maxY = py;
  for (const SDL_FPoint corner :
       {SDL_FPoint{0, 0}, SDL_FPoint{dst.w, 0}, SDL_FPoint{0, dst.h}, SDL_FPoint{dst.w, dst.h}}) {
    const float dx = corner.x - center.x, dy = corner.y - center.y;
    const float x = px + dx * c - dy * s, y = py + dx * s + dy * c;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // Rounding outwards keeps partly covered edge pixels, and clipping to the output bounds both the
  // work and the scratch size for a huge or half-hidden sprite.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int x1 = std::min(outW, static_cast<int>(std::ceil(maxX)));
  const int y1 = std::min(outH, static_cast<int>(std::ceil(maxY)));
  if (x1 <= x0 || y1 <= y0 || !EnsureScratch(turned_, x1 - x0, y1 - y0)) return nullptr;
  if (turned_.shared) SDL_RenderFlush(renderer_);
  // From an output pixel's centre back into the copy's texels: turned back about the centre,
  // then scaled from the rectangle to the copy.
  const float kx = static_cast<float>(sw) / dst.w, ky = static_cast<float>(sh) / dst.h;
  // The mapping is linear, so along a row u and v change by fixed steps and need no rotation per
  // pixel. At 90 degrees c is 0 and s is 1: a step to the right leaves u alone and lowers v by ky.
  const float stepU = c * kx, stepV = -s * ky;  // one pixel to the right
  const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const std::uint32_t mod[4] = {tint.b, tint.g, tint.r, tint.a};  // ARGB8888: blue lowest
  const auto* texels = static_cast<const unsigned char*>(from->pixels);
  auto* out = static_cast<unsigned char*>(turned_.pixels->pixels);
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y - y0) *
                                                           turned_.pixels->pitch);
    const float dx = static_cast<float>(x0) + 0.5f - px, dy = static_cast<float>(y) + 0.5f - py;
    float u = (center.x + dx * c + dy * s) * kx, v = (center.y - dx * s + dy * c) * ky;
    for (int x = 0; x < x1 - x0; ++x, u += stepU, v += stepV) {
      // Pixels of the box outside the turned rectangle must be written as clear, since the scratch
      // still holds an earlier picture. The negated test also catches NaN, which must not reach
      // the integer casts.
      if (!(u >= 0 && v >= 0 && u < static_cast<float>(sw) && v < static_cast<float>(sh))) {
        row[x] = 0;
        continue;
      }
      int tu = static_cast<int>(u), tv = static_cast<int>(v);
      if (mirrorX) tu = sw - 1 - tu;
      if (mirrorY) tv = sh - 1 - tv;
      std::uint32_t p;
      // The row offset uses the surface's pitch and not sw, because the copy's texture may have
      // spare room beyond scaledW.
      std::memcpy(&p, texels + static_cast<std::ptrdiff_t>(tv) * from->pitch + tu * 4, 4);
      if (!plain) {
        std::uint32_t tinted = 0;
        // Each channel is multiplied by its tint and rounded down: 200 under a tint of 128 gives
        // 200 * 128 / 255 = 100.
        for (int k = 0; k < 4; ++k) tinted |= ((p >> (8 * k) & 0xFF) * mod[k] / 255) << (8 * k);
        p = tinted;
      }
      row[x] = p;
    }
  }
  placed = {x0, y0, x1 - x0, y1 - y0};
  const SDL_Rect made{0, 0, placed.w, placed.h};
  if (!turned_.shared &&
      SDL_UpdateTexture(turned_.texture, &made, turned_.pixels->pixels, turned_.pixels->pitch) != 0)
    return nullptr;
  return turned_.texture;
}

// Keeps one resized copy per sprite and stretches again only when the size changes. The picture
// fills the top left scaledW x scaledH of a texture that may be larger, so read the size from
// those fields.
SDL_Texture* TextureCache::Stretched(SpriteTexture& tex, int w, int h, long frame) {
  if (!tex.surface || w <= 0 || h <= 0) return nullptr;
  // A copy already used in this frame is returned whatever its size. A sprite drawn at two sizes
  // in one frame then keeps the first size's copy instead of being stretched again for each draw.
  if (tex.scaled && ((tex.scaledW == w && tex.scaledH == h) || tex.scaledUsed == frame)) {
    tex.scaledUsed = frame;
    return tex.scaled;
  }
  // A new texture when the size outgrows the old one or shrinks far below it: the first of
  // the exact size, later ones (the size has changed once, it may go on changing) with some
  // room to grow into.
  const bool fits = tex.scaled && tex.scaledCapW >= w && tex.scaledCapH >= h &&
                    tex.scaledCapW <= 2 * w + 16 && tex.scaledCapH <= 2 * h + 16;
  if (!fits) {
    const bool resized = tex.scaled != nullptr;
    if (tex.scaled) SDL_DestroyTexture(tex.scaled);
    if (tex.scaledSurface) SDL_FreeSurface(tex.scaledSurface);
    tex.scaledSurface = nullptr;
    tex.scaled = nullptr;
    tex.scaledW = tex.scaledH = tex.scaledCapW = tex.scaledCapH = 0;
    // Going from 100 to 110 wide allocates 110 + 13 + 4 = 127. Widths up to 127 then reuse the
    // texture, and so do smaller ones down to 56, since 2 * 56 + 16 = 128; at 55 the limit is 126
    // and a smaller texture is made.
    const int capW = resized ? w + w / 8 + 4 : w, capH = resized ? h + h / 8 + 4 : h;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, capW, capH);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    tex.scaled = t;
    tex.scaledCapW = capW;
    tex.scaledCapH = capH;
    tex.scaledSurface = SurfaceOver(t, capW, capH);
  }
  // After a failed stretch the pixels are unknown, so the copy is dropped and its sizes zeroed,
  // and neither this method nor Turned can take it for a finished one.
  if (!StretchInto(tex, nullptr, tex.scaled, w, h, tex.scaledSurface)) {
    SDL_DestroyTexture(tex.scaled);
    if (tex.scaledSurface) SDL_FreeSurface(tex.scaledSurface);
    tex.scaledSurface = nullptr;
    tex.scaled = nullptr;
    tex.scaledW = tex.scaledH = tex.scaledCapW = tex.scaledCapH = 0;
    return nullptr;
  }
  tex.scaledW = w;
  tex.scaledH = h;
  tex.scaledUsed = frame;
  return tex.scaled;
}

// Must run before a frame's drawing and after any Clear, since it makes white_ and dot_ again.
// Sprites and copies are swept only on every kSweepEveryFrames-th frame, while tint wishes are
// checked on each call.
void TextureCache::BeginFrame(long frame) {
  frame_ = frame;
  if (frame % kSweepEveryFrames == 0) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
      if (it->second.owner.expired()) {
        DropTinted(it->second.texture);
        Free(it->second);
        it = sprites_.erase(it);
      } else {
        SpriteTexture& entry = it->second;
        // Because this is tested only at sweeps, an unused copy lives for at least
        // kSweepEveryFrames frames and for less than twice that. The sprite's own texture stays
        // while its owner lives.
        if (entry.scaled && frame - entry.scaledUsed >= kSweepEveryFrames) {
          SDL_DestroyTexture(entry.scaled);
          if (entry.scaledSurface) SDL_FreeSurface(entry.scaledSurface);
          entry.scaledSurface = nullptr;
          entry.scaled = nullptr;
          entry.scaledW = entry.scaledH = entry.scaledCapW = entry.scaledCapH = 0;
        }
        ++it;
      }
    }
    for (std::size_t i = 0; i < tinted_.size();) {
      if (frame - tinted_[i].lastUsed < kSweepEveryFrames) {
        ++i;
        continue;
      }
      SDL_DestroyTexture(tinted_[i].texture);
      // The last entry fills the gap, so i is not advanced: the entry moved here has still to be
      // checked.
      tinted_[i] = tinted_.back();
      tinted_.pop_back();
    }
  }
  // Keeps only wishes repeated in the previous frame: at frame 10 one last asked for in frame 9
  // stays and one from frame 8 goes. This is what makes the count in Tinted one of consecutive
  // frames.
  std::erase_if(asked_, [frame](const TintAsked& a) { return a.frame < frame - 1; });
  if (!white_) {
    PixelBuffer buf{1, 1, {0xFFFFFFFFu}};
    white_ = Make(renderer_, buf);
  }
  if (!dot_) {
    PixelBuffer buf;
    buf.width = buf.height = kDotSize;
    buf.rgba.assign(static_cast<std::size_t>(kDotSize * kDotSize), 0u);
    float r = kDotSize * 0.5f;
    // The radius stops two pixels short of the edge, leaving a clear rim for the circle to fade
    // into, and the bleeding gives the nearest clear pixels the circle's white.
    Paint::FillCircle(buf, {r, r}, r - 2, Color{1, 1, 1, 1}, 3);
    BleedIntoTransparent(buf);
    dot_ = Make(renderer_, buf);
  }
}

// Returns a texture of one ARGB value at exactly w x h, reusing one that matches in colour and
// size. These are not aged by BeginFrame; they stay until replaced here or cleared.
SDL_Texture* TextureCache::Fill(std::uint32_t argb, int w, int h, long frame) {
  for (auto& f : fills_)
    if (f.argb == argb && f.width == w && f.height == h) {
      f.lastUsed = frame;
      return f.texture;
    }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                    argb);
  SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  FillEntry fresh{argb, t, w, h, frame};
  if (fills_.size() >= kFillCacheSize) {
    // The new texture already exists at this point, so a failed creation costs no cached entry.
    auto lru = std::min_element(
        fills_.begin(), fills_.end(),
        [](const FillEntry& a, const FillEntry& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(lru->texture);
    *lru = fresh;
  } else {
    fills_.push_back(fresh);
  }
  return t;
}

// Forgets the copies and wishes made from a texture that is about to be destroyed. SDL may give a
// later texture the same address, and old copies would then match the wrong picture.
void TextureCache::DropTinted(const SDL_Texture* texture) {
  if (!texture) return;
  for (std::size_t i = 0; i < tinted_.size();) {
    if (tinted_[i].key.texture != texture) {
      ++i;
      continue;
    }
    SDL_DestroyTexture(tinted_[i].texture);
    tinted_[i] = tinted_.back();
    tinted_.pop_back();
  }
  std::erase_if(asked_, [texture](const TintAsked& a) { return a.key.texture == texture; });
}

// Returns a stretched copy with the tint already multiplied in, or null until the same request has
// been repeated for kTintedAfterFrames frames, so the caller needs another way to draw meanwhile.
// A tint or size that changes each frame forms a new key each time and never earns a copy.
SDL_Texture* TextureCache::Tinted(SpriteTexture& tex, int w, int h, SDL_Color tint, long frame) {
  if (!tex.surface || !tex.texture || w <= 0 || h <= 0) return nullptr;
  const TintKey key{tex.texture, w, h,
                    static_cast<std::uint32_t>(tint.r) | static_cast<std::uint32_t>(tint.g) << 8 |
                        static_cast<std::uint32_t>(tint.b) << 16 |
                        static_cast<std::uint32_t>(tint.a) << 24};
  for (TintedEntry& e : tinted_)
    if (e.key == key) {
      e.lastUsed = frame;
      return e.texture;
    }
  auto asked =
      std::find_if(asked_.begin(), asked_.end(), [&](const TintAsked& a) { return a.key == key; });
  if (asked == asked_.end()) {
    // When the list is full the wish is not recorded; it can enter once BeginFrame has dropped
    // others.
    if (asked_.size() < asked_.capacity()) asked_.push_back({key, frame, frame});
    return nullptr;
  }
  // Asked for in every frame since `since` (an older wish was dropped by BeginFrame).
  asked->frame = frame;
  // A wish first made in frame 50 and repeated in each frame gets its copy in frame 50 +
  // kTintedAfterFrames.
  if (frame - asked->since < kTintedAfterFrames) return nullptr;
  // The wish is used up even if no room or texture is found below, so a failed attempt starts the
  // wait again instead of being retried on every draw.
  asked_.erase(asked);
  // Room: a free place, else the least recently used copy not drawn in this frame or the last.
  TintedEntry* slot = nullptr;
  if (tinted_.size() < kTintedCacheSize) {
    slot = &tinted_.emplace_back();
  } else {
    auto lru = std::min_element(
        tinted_.begin(), tinted_.end(),
        [](const TintedEntry& a, const TintedEntry& b) { return a.lastUsed < b.lastUsed; });
    // If even the oldest copy was drawn in this frame or the last, all are in use; replacing one
    // would only make the copies push each other out.
    if (lru->lastUsed >= frame - 1) return nullptr;
    SDL_DestroyTexture(lru->texture);
    slot = &*lru;
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  SDL_Surface* pixels = t ? SurfaceOver(t, w, h) : nullptr;
  // The slot holds no live texture here, being either new or just emptied, so the last entry is
  // moved into it and the list shortened. This also works when the slot is itself the last entry.
  if (!pixels) {
    if (t) SDL_DestroyTexture(t);
    *slot = tinted_.back();
    tinted_.pop_back();
    return nullptr;
  }
  auto* out = static_cast<std::uint32_t*>(pixels->pixels);
  stretch_.Stretch(static_cast<const std::uint32_t*>(tex.surface->pixels), tex.surface->w,
                   tex.surface->h, tex.surface->pitch, w, h, {0, 0, w, h}, out, pixels->pitch);
  // ARGB8888: blue in the low byte.
  const std::uint32_t mod[4] = {tint.b, tint.g, tint.r, tint.a};
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * pixels->pitch);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) p |= ((row[x] >> (8 * c) & 0xFF) * mod[c] / 255) << (8 * c);
      row[x] = p;
    }
  }
  // Only the view is freed; the tinted pixels are the texture's own memory and stay with it.
  SDL_FreeSurface(pixels);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  *slot = {key, t, frame};
  return t;
}

// Destroys every texture held here, so pointers and entries handed out earlier become invalid. The
// cache stays usable: sprites are painted again on request, and white_ and dot_ are null until the
// next BeginFrame.
void TextureCache::Clear() {
  for (auto& [key, entry] : sprites_) Free(entry);
  for (auto& e : tinted_) SDL_DestroyTexture(e.texture);
  tinted_.clear();
  asked_.clear();
  sprites_.clear();
  if (white_) SDL_DestroyTexture(white_);
  if (dot_) SDL_DestroyTexture(dot_);
  white_ = dot_ = nullptr;
  for (auto& f : fills_) SDL_DestroyTexture(f.texture);
  fills_.clear();
  parts_.Free();
  solid_.Free();
  turned_.Free();
}

}  // namespace engine
