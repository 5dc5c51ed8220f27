#pragma once
// The renderer's textures of pictures: one per sprite, made when the sprite is first drawn
// (its paint runs then) and freed some frames after the sprite is gone; a white texel and a
// soft dot for untextured shapes and particles; a few output-sized fills of one colour. All
// in ARGB8888, the format of the targets SDL draws into on desktops and of screenshots, so the
// software renderer blends and scales without converting every pixel of every copy.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LinearStretch.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SpriteTexture {
  std::weak_ptr<const SpriteData> owner;
  SDL_Texture* texture = nullptr;  // null when making it failed: not retried
  int width = 0, height = 0;
  bool opaque = false;  // every pixel fully opaque: drawn untinted, it needs no blending
  bool flat = false;    // every pixel the same: any part of it, at any size, looks the same
  bool clear = false;   // every pixel fully transparent: it draws nothing
  Color color;          // of every pixel, when flat
  // In texels: the box around every pixel not fully transparent (empty when clear), and the
  // widest band of whole columns or whole rows of fully opaque pixels (empty when none).
  // Stretched copies are drawn only over the first (see ShownSpan), and blended only outside
  // the second.
  SDL_Rect shown{0, 0, 0, 0};
  SDL_Rect solid{0, 0, 0, 0};
  // The software renderer's textures are pixels in memory: `surface` shows them, to stretch
  // copies from (other renderers keep no pictures in memory, and stretch on the GPU).
  // The copy fills the top left scaledW x scaledH of a texture of scaledCapW x scaledCapH, so a
  // size that changes a little from frame to frame (a growing fish, a pulsing pose) is
  // stretched again in place, without a new texture.
  SDL_Texture* scaled = nullptr;
  int scaledW = 0, scaledH = 0;
  int scaledCapW = 0, scaledCapH = 0;
  long scaledUsed = -1;
  long blendedFrame = -2;                // the last frame the copy was drawn blended
  SDL_Surface* surface = nullptr;        // over the pixels to stretch from, made when first needed
  SDL_Surface* scaledSurface = nullptr;  // software renderer: over the pixels of `scaled`
};

// The pixels [first, last) of a stretch of `texels` to `pixels` that may sample the texels
// [from, to) (`outer`), or that sample only those (not `outer`); margins of two texels keep both
// safe at any scale, whatever the stretch's rounding. Empty (last <= first) when none.
struct ShownSpan {
  int first = 0, last = 0;
  ShownSpan(int from, int to, int texels, int pixels, bool outer);
};

class TextureCache {
 public:
  static constexpr long kSweepEveryFrames = 300;  // frames between sweeps of dead sprites
  static constexpr std::size_t kFillCacheSize = 4;

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Once per frame before drawing: makes the shared textures, and every kSweepEveryFrames
  // frees the textures of sprites that are gone and stretched copies not used since.
  void BeginFrame(long frame);

  // The sprite's texture, made on first use; never null (check `texture`).
  SpriteTexture& Of(const Sprite& sprite);
  SDL_Texture* white() const { return white_; }
  SDL_Texture* dot() const { return dot_; }
  static constexpr int kDotSize = 32;  // pixels
  // The sprite's pixels stretched (linearly) to w x h in the top left of the returned texture
  // (see SpriteTexture::scaled), kept for the frames that follow while the size stays; one
  // size per sprite and frame, so once another size was made this frame that one is returned
  // (check scaledW and scaledH). Null when SDL refuses or the sprite has no pixels.
  SDL_Texture* Stretched(SpriteTexture& tex, int w, int h, long frame);
  // The `src` texels of the sprite stretched (linearly, as SDL stretches a copy) to w x h, in
  // the top left of a scratch texture shared by every part: valid until the next call, which
  // SDL waits for by drawing what was queued from it first. Null when SDL refuses.
  SDL_Texture* StretchPart(SpriteTexture& tex, SDL_Rect src, int w, int h);
  // The `window` of the sprite's pixels stretched whole (linearly, as SDL stretches a copy) to
  // fullW x fullH, mirrored by `flip` (SDL_RendererFlip bits; the window is of the mirrored
  // picture), in the top left of the scratch texture StretchPart uses, with the same validity.
  // For pictures far larger than the output: only the part that shows is made. Null when SDL
  // refuses or the sprite has no pixels.
  // `solid` takes a scratch texture of its own for windows drawn unblended, so that neither
  // scratch changes its blending from copy to copy.
  SDL_Texture* StretchWindow(SpriteTexture& tex, int fullW, int fullH, SDL_Rect window, int flip,
                             bool solid = false);
  // The sprite's kept stretched copy (Stretched: its top left scaledW x scaledH) drawn over
  // `dst` turned by `angle` degrees clockwise about `center` (relative to dst), flipped by
  // `flip` and tinted by `tint`, as DrawQuad draws it (each pixel whose centre falls inside
  // takes the nearest texel), into a scratch texture of its own, valid as StretchPart's is:
  // the part inside an output of outW x outH, at `placed` there, to be copied
  // unscaled and blended. The software renderer's triangles blend through a slow general path;
  // this is several times faster. Null when nothing shows, the copy is missing or SDL refuses.
  SDL_Texture* Turned(const SpriteTexture& tex, SDL_FRect dst, double angle, SDL_FPoint center,
                      int flip, SDL_Color tint, int outW, int outH, SDL_Rect& placed);
  // The sprite's pixels stretched whole to w x h and tinted (each channel times its modulation,
  // over 255, as SDL tints a copy), so that a copy of it needs no modulation: SDL blends an
  // untinted copy several times faster than a tinted one. Kept among a few while drawn every
  // frame. Null until the same copy has been asked for in kTintedAfterFrames frames in a row (a
  // picture fading or changing size would make a new one every frame or few, and making one
  // costs more than SDL's tinting of a few copies: those stay tinted by SDL), when the few kept
  // are all in use, or when SDL refuses.
  SDL_Texture* Tinted(SpriteTexture& tex, int w, int h, SDL_Color tint, long frame);
  static constexpr std::size_t kTintedCacheSize = 32;
  static constexpr long kTintedAfterFrames = 8;
  // An untinted w x h texture of one ARGB colour, kept among a few; null when SDL refuses.
  SDL_Texture* Fill(std::uint32_t argb, int w, int h, long frame);

  // Frees everything; textures are made again when needed.
  void Clear();

  // `buf` as a texture (blended, linearly scaled). `streaming` makes one that can be locked to
  // read its pixels back.
  static SDL_Texture* Make(SDL_Renderer* renderer, const PixelBuffer& buf, bool streaming = false);

 private:
  static void Free(SpriteTexture& entry);
  // Stretches `src` (all of it when null) of the sprite's pixels to w x h into the top left of
  // `target`: straight into `into` when given (the target's own pixels), else through the
  // scratch surface.
  bool StretchInto(SpriteTexture& tex, const SDL_Rect* src, SDL_Texture* target, int w, int h,
                   SDL_Surface* into = nullptr);
  // A surface over a software texture's own pixels, or null.
  SDL_Surface* SurfaceOver(SDL_Texture* texture, int w, int h) const;
  // A texture drawn from once and made again for the next draw, with its pixels.
  struct Scratch {
    SDL_Surface* pixels = nullptr;  // the texture's own pixels, or a copy to upload
    SDL_Texture* texture = nullptr;
    bool shared = false;  // `pixels` is the texture's own memory
    void Free();
  };
  bool EnsureScratch(Scratch& scratch, int w, int h);

  struct FillEntry {
    std::uint32_t argb = 0;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;
  };

  // A tinted copy, or the wish for one, by its texture, size and tint.
  struct TintKey {
    const SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint32_t tint = 0;  // RGBA bytes
    bool operator==(const TintKey&) const = default;
  };
  struct TintedEntry {
    TintKey key;
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
  };
  struct TintAsked {
    TintKey key;
    long since = 0, frame = 0;  // the first and the last frame of the asks in a row
  };
  // Frees the tinted copies of a sprite's texture that goes.
  void DropTinted(const SDL_Texture* texture);

  SDL_Renderer* renderer_;
  bool software_ = false;
  long frame_ = 0;
  std::unordered_map<const SpriteData*, SpriteTexture> sprites_;
  SDL_Texture* white_ = nullptr;
  SDL_Texture* dot_ = nullptr;
  std::vector<FillEntry> fills_;
  std::vector<TintedEntry> tinted_;
  std::vector<TintAsked> asked_;  // copies not made yet, asked for in this frame or the last
  // For stretched parts and windows; opaque windows and turned copies have their own, always
  // drawn unblended, or blended and untinted (the software renderer sets up a texture's blitting
  // again, allocating, whenever its blending or tint changes).
  Scratch parts_, solid_, turned_;
  LinearStretch stretch_;
};

}  // namespace engine
