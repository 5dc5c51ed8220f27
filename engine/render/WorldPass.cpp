#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleField.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

Camera* MainCameraOf(Engine& engine) {
  Camera* any = nullptr;
  for (Camera* c : engine.render().cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!any) any = c;
  }
  return any;
}

}  // namespace

struct WorldPass::Impl {
  Impl(TextureCache& textures, TextCache& texts) : textures_(textures), texts_(texts) {}

  TextureCache& textures_;
  TextCache& texts_;
  DrawTarget t_;

  struct Item {
    int order, kind, seq;  // kind 0: particles, 1: sprite; seq: registration order
    std::size_t index;
  };
  std::vector<Item> items;
  std::vector<GameObject*> walk;
  std::vector<Text*> worldTexts;

  // The enabled animators of this frame by their object; a renderer takes the pose of the
  // nearest one on its object or its parents.
  struct Posed {
    AnimatorPose pose;
    bool rest = true;
    Vec2 origin;        // the animator object's world position
    float radians = 0;  // its world turn about z
    Vec2 scale{1, 1};   // its world scale
  };
  struct PosedAt {
    const GameObject* object;
    int index;
    Posed posed;
  };
  std::vector<PosedAt> posed;  // sorted, searched by object: no allocation once grown
  bool anyPosed = false;

  struct View {
    Vec2 center;
    float ppu;  // pixels per world unit
  };
  SDL_FPoint ToScreen(const View& v, Vec2 world) const {
    return {(world.x - v.center.x) * v.ppu + t_.width * 0.5f,
            t_.height * 0.5f - (world.y - v.center.y) * v.ppu};
  }
  bool OffScreen(SDL_FPoint p, float radius) const {
    return p.x + radius < 0 || p.y + radius < 0 || p.x - radius > t_.width ||
           p.y - radius > t_.height;
  }

  // Whether a component is a text, found once per class: the walk meets every component of
  // the scene each frame, and most are not.
  std::unordered_map<const std::type_info*, bool> labelKinds;
  bool IsLabel(Component& c) {
    const std::type_info* type = &typeid(c);
    auto it = labelKinds.find(type);
    if (it != labelKinds.end()) return it->second;
    const bool label = dynamic_cast<Text*>(&c) != nullptr;
    labelKinds.emplace(type, label);
    return label;
  }

  // Texts outside any canvas are labels in the world (fontSize in world units).
  void CollectLabels(GameObject& root) {
    walk.clear();
    walk.push_back(&root);
    while (!walk.empty()) {
      GameObject* o = walk.back();
      walk.pop_back();
      for (auto& c : o->components()) {
        if (c->destroyed() || !IsLabel(*c)) continue;
        auto* label = static_cast<Text*>(c.get());
        if (label->isActiveAndEnabled() && !o->GetComponent<RectTransform>())
          worldTexts.push_back(label);
      }
      // Children in reverse so they pop in sibling order.
      auto& ch = o->children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        if (!(*it)->destroyed() && (*it)->activeSelf()) walk.push_back(it->get());
    }
  }

  void DrawEmitter(const ParticleField::Emitter& e, const View& v) {
    SDL_Texture* dot = textures_.dot();
    if (!dot) return;
    for (const ParticleField::Particle& p : e.particles) {
      float t = Clamp01(p.age / e.lifetime);
      float px = e.size * v.ppu * (1 - 0.4f * t);
      if (px < 0.5f) continue;
      SDL_FPoint c = ToScreen(v, p.position);
      if (OffScreen(c, px)) continue;
      SDL_FRect dst{c.x - px * 0.5f, c.y - px * 0.5f, px, px};
      const SDL_Color tint{ColorByte(e.color.r), ColorByte(e.color.g), ColorByte(e.color.b),
                           ColorByte(e.color.a * (1 - t))};
      // The software renderer would stretch each dot through a buffer of its own.
      if (t_.software) {
        DrawQuad(t_.renderer, dot, dst, 0, {}, 0, tint);
        continue;
      }
      SDL_SetTextureColorMod(dot, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(dot, tint.a);
      SDL_RenderCopyF(t_.renderer, dot, nullptr, &dst);
    }
  }

  // One copy of a texture's `src` pixels onto `dst`, turned by `angle` degrees (clockwise, as
  // SDL counts) about `center` (relative to dst). Unturned and unflipped, it takes SDL's plain
  // scaled blit.
  //
  // The software renderer scales a tinted, blended or flipped copy that reaches outside the
  // output through a buffer the size of its whole destination. So an unturned copy larger than
  // the output (the sea, the arena walls) is cut along texel edges into the part whose texels
  // lie wholly inside the output, scaled straight onto it, and the thin rims of texels the
  // output's edges cut through; texels wholly outside are dropped. The cuts are rounded to
  // whole pixels so the parts meet without a gap. Smaller copies stay whole: cutting moves
  // their visible part by up to a pixel (large ones are drawn from a kept stretched copy
  // instead, see BlitStretched). On the software renderer a whole sprite's picture larger than
  // the output takes CopyLargeWindow instead; cuts are left for scrolled parts.
  void Blit(SDL_Texture* t, SDL_Rect src, SDL_FRect dst, double angle, SDL_FPoint center, int flip,
            SpriteTexture* pixels = nullptr) {
    const bool large = angle == 0 && (dst.w > static_cast<float>(t_.width) ||
                                      dst.h > static_cast<float>(t_.height));
    if (large && pixels && t_.software && src.x == 0 && src.y == 0 && src.w == pixels->width &&
        src.h == pixels->height && CopyLargeWindow(t, *pixels, dst, flip))
      return;
    if (large) {
      const float sx = dst.w / static_cast<float>(src.w), sy = dst.h / static_cast<float>(src.h);
      const float x0 = std::max(dst.x, 0.0f),
                  x1 = std::min(dst.x + dst.w, static_cast<float>(t_.width));
      const float y0 = std::max(dst.y, 0.0f),
                  y1 = std::min(dst.y + dst.h, static_cast<float>(t_.height));
      if (x1 <= x0 || y1 <= y0) return;
      // Texel indices from the destination's left (top): the first texel that shows, the first
      // wholly inside, the first past those wholly inside, the first past all that show.
      auto cuts = [](float lo, float hi, float origin, float scale, int count, int(&c)[4]) {
        const float a = (lo - origin) / scale, b = (hi - origin) / scale;
        c[0] = std::clamp(static_cast<int>(std::floor(a)), 0, count);
        c[3] = std::clamp(static_cast<int>(std::ceil(b)), c[0], count);
        c[1] = std::clamp(static_cast<int>(std::ceil(a)), c[0], c[3]);
        c[2] = std::clamp(static_cast<int>(std::floor(b)), c[1], c[3]);
      };
      int cx[4], cy[4];
      cuts(x0, x1, dst.x, sx, src.w, cx);
      cuts(y0, y1, dst.y, sy, src.h, cy);
      auto edgeX = [&](int i) { return std::round(dst.x + static_cast<float>(cx[i]) * sx); };
      auto edgeY = [&](int j) { return std::round(dst.y + static_cast<float>(cy[j]) * sy); };
      const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          const int nx = cx[i + 1] - cx[i], ny = cy[j + 1] - cy[j];
          if (nx <= 0 || ny <= 0) continue;
          SDL_Rect part{src.x + (mirrorX ? src.w - cx[i + 1] : cx[i]),
                        src.y + (mirrorY ? src.h - cy[j + 1] : cy[j]), nx, ny};
          SDL_FRect to{edgeX(i), edgeY(j), edgeX(i + 1) - edgeX(i), edgeY(j + 1) - edgeY(j)};
          if (to.w <= 0 || to.h <= 0) continue;
          if (flip == 0 && pixels && t_.software && CopyStretchedPart(t, *pixels, part, to))
            continue;
          if (flip == 0)
            SDL_RenderCopyF(t_.renderer, t, &part, &to);
          else
            SDL_RenderCopyExF(t_.renderer, t, &part, &to, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
      return;
    }
    if (angle == 0 && flip == 0) {
      SDL_RenderCopyF(t_.renderer, t, &src, &dst);
      return;
    }
    SDL_RenderCopyExF(t_.renderer, t, &src, &dst, angle, &center,
                      static_cast<SDL_RendererFlip>(flip));
  }

  // A whole picture larger than the output, unturned, on the software renderer: stretched
  // whole, as a smaller copy is, to its size rounded to whole pixels and placed at its rounded
  // position, but only the window of it that shows is made (and of that only what is not
  // fully transparent), and copied unscaled with the texture's tint and blending. Untinted, its
  // band of opaque texels is copied without blending.
  bool CopyLargeWindow(SDL_Texture* t, SpriteTexture& pixels, SDL_FRect dst, int flip) {
    const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
    const int w = std::max(1, static_cast<int>(std::lround(dst.w)));
    const int h = std::max(1, static_cast<int>(std::lround(dst.h)));
    // SDL's stretch counts sizes in 16 bits.
    if (w > 0xFFFF || h > 0xFFFF) return false;
    const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
    // A span of the picture's texels as a span of the drawn picture's pixels, mirrored with it.
    auto span = [](int from, int count, int texels, int size, bool outer, bool mirrored) {
      ShownSpan s(from, from + count, texels, size, outer);
      if (mirrored && s.last > s.first) {
        const int first = size - s.last;
        s.last = size - s.first;
        s.first = first;
      }
      return s;
    };
    const SDL_Rect& shown = pixels.shown;
    const ShownSpan sx = span(shown.x, shown.w, pixels.width, w, true, mirrorX);
    const ShownSpan sy = span(shown.y, shown.h, pixels.height, h, true, mirrorY);
    const int x0 = std::max({x, x + sx.first, 0}), x1 = std::min({x + w, x + sx.last, t_.width});
    const int y0 = std::max({y, y + sy.first, 0}), y1 = std::min({y + h, y + sy.last, t_.height});
    if (x1 <= x0 || y1 <= y0) return true;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    SDL_GetTextureBlendMode(t, &mode);
    const bool plain = r == 255 && g == 255 && b == 255 && a == 255;
    // One piece of the output's rectangle [px0, px1) x [py0, py1), from one of the scratches.
    auto piece = [&](int px0, int py0, int px1, int py1, bool solid) {
      if (px1 <= px0 || py1 <= py0) return true;
      const SDL_Rect window{px0 - x, py0 - y, px1 - px0, py1 - py0};
      SDL_Texture* scratch = textures_.StretchWindow(pixels, w, h, window, flip, solid);
      if (!scratch) return false;
      SDL_SetTextureColorMod(scratch, solid ? 255 : r, solid ? 255 : g, solid ? 255 : b);
      SDL_SetTextureAlphaMod(scratch, solid ? 255 : a);
      SDL_SetTextureBlendMode(scratch, solid ? SDL_BLENDMODE_NONE : mode);
      const SDL_Rect from{0, 0, window.w, window.h};
      const SDL_FRect to{static_cast<float>(px0), static_cast<float>(py0),
                         static_cast<float>(window.w), static_cast<float>(window.h)};
      SDL_RenderCopyF(t_.renderer, scratch, &from, &to);
      return true;
    };
    if (plain && mode == SDL_BLENDMODE_NONE) return piece(x0, y0, x1, y1, true);
    const SDL_Rect& solid = pixels.solid;
    if (!plain || solid.w <= 0 || solid.h <= 0) return piece(x0, y0, x1, y1, false);
    if (solid.h == pixels.height) {  // whole columns
      const ShownSpan band = span(solid.x, solid.w, pixels.width, w, false, mirrorX);
      const int b0 = std::clamp(x + band.first, x0, x1), b1 = std::clamp(x + band.last, b0, x1);
      return piece(x0, y0, b0, y1, false) && piece(b0, y0, b1, y1, true) &&
             piece(b1, y0, x1, y1, false);
    }
    const ShownSpan band = span(solid.y, solid.h, pixels.height, h, false, mirrorY);
    const int b0 = std::clamp(y + band.first, y0, y1), b1 = std::clamp(y + band.last, b0, y1);
    return piece(x0, y0, x1, b0, false) && piece(x0, b0, x1, b1, true) &&
           piece(x0, b1, x1, y1, false);
  }

  // One part of a cut copy, stretched here the way SDL would stretch it (into a scratch texture
  // instead of a buffer allocated per copy) and copied unscaled with the texture's tint and
  // blending; `to` has whole-pixel edges.
  bool CopyStretchedPart(SDL_Texture* t, SpriteTexture& pixels, SDL_Rect part, SDL_FRect to) {
    const int w = static_cast<int>(to.w), h = static_cast<int>(to.h);
    SDL_Texture* scratch = textures_.StretchPart(pixels, part, w, h);
    if (!scratch) return false;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    SDL_GetTextureBlendMode(t, &mode);
    SDL_SetTextureColorMod(scratch, r, g, b);
    SDL_SetTextureAlphaMod(scratch, a);
    SDL_SetTextureBlendMode(scratch, mode);
    const SDL_Rect from{0, 0, w, h};
    SDL_RenderCopyF(t_.renderer, scratch, &from, &to);
    return true;
  }

  // A texture of one colour, unturned: neither flips nor scrolling change it, and it looks the
  // same stretched over any part of its rectangle, so only the pixels it covers on the output
  // are drawn. The software renderer places a copy at whole pixels, truncating its position
  // and size; a copy larger than the output has its edges rounded, as Blit does when it cuts
  // one. The part on the output is cut from those.
  void BlitFlat(SDL_Texture* t, SDL_Rect src, SDL_FRect dst, const SpriteTexture& tex,
                const Color& tint, Uint8 alpha, SDL_BlendMode mode) {
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) {
      SDL_RenderCopyF(t_.renderer, t, &src, &dst);
      return;
    }
    int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), right = x + w, bottom = y + h;
    if (dst.w > static_cast<float>(t_.width) || dst.h > static_cast<float>(t_.height)) {
      x = static_cast<int>(std::lround(dst.x));
      y = static_cast<int>(std::lround(dst.y));
      right = static_cast<int>(std::lround(dst.x + dst.w));
      bottom = static_cast<int>(std::lround(dst.y + dst.h));
    }
    const int x0 = std::max(x, 0), x1 = std::min(right, t_.width);
    const int y0 = std::max(y, 0), y1 = std::min(bottom, t_.height);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_FRect part{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                   static_cast<float>(y1 - y0)};
    // A large part comes from a fill of the tinted colour, tinted as the software renderer
    // tints (each channel times its modulation, over 255). SDL blends an untinted copy with
    // its own rounding: the result may differ from the tinted copy's by a level or two (three
    // at most seen over the deep water).
    constexpr int kMinFillArea = 64 * 1024;
    if ((x1 - x0) * (y1 - y0) < kMinFillArea) {
      SDL_RenderCopyF(t_.renderer, t, &src, &part);
      return;
    }
    auto mod = [](float texel, Uint8 by) {
      return static_cast<std::uint32_t>(ColorByte(texel)) * by / 255u;
    };
    const std::uint32_t argb =
        mod(tex.color.a, alpha) << 24 | mod(tex.color.r, ColorByte(tint.r)) << 16 |
        mod(tex.color.g, ColorByte(tint.g)) << 8 | mod(tex.color.b, ColorByte(tint.b));
    if (SDL_Texture* fill = textures_.Fill(argb, t_.width, t_.height, t_.frame)) {
      SDL_SetTextureBlendMode(fill, mode);
      const SDL_Rect from{0, 0, x1 - x0, y1 - y0};
      SDL_RenderCopyF(t_.renderer, fill, &from, &part);
      return;
    }
    SDL_RenderCopyF(t_.renderer, t, &src, &part);
  }

  // A copy of a whole texture, stretched, and possibly turned (`angle` degrees clockwise about
  // `center`, relative to dst) or flipped. The software renderer places an unturned copy at
  // whole pixels (position and size truncated), stretches the texture to that size into a
  // buffer it allocates and blends the result over the output, all of it, even the parts off
  // screen; a turned or flipped copy takes several such buffers. So a sprite keeps a stretched
  // copy (TextureCache::Stretched) and draws from it while its size in pixels stays: the same
  // pixels, and only those that show are blended. Turned or flipped, or drawn at another size
  // than its copy this frame (a second fish of the same look), the copy is turned into a
  // scratch texture, nearest texel for each pixel (CopyTurned), and copied unscaled; a textured
  // quad (DrawQuad) is left for when that fails. Only the software renderer takes this path: a
  // GPU stretches, turns and flips without copies, and keeps no pictures in memory for it.
  // Copies wider or taller than the output stay with Blit (CopyLargeWindow).
  static SDL_FPoint StretchedUv(const SpriteTexture& tex) {
    return {static_cast<float>(tex.scaledW) / static_cast<float>(tex.scaledCapW),
            static_cast<float>(tex.scaledH) / static_cast<float>(tex.scaledCapH)};
  }

  bool BlitStretched(SpriteTexture& tex, SDL_FRect dst, double angle, SDL_FPoint center, int flip) {
    if (!t_.software) return false;
    const bool turned = angle != 0 || flip != 0;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || dst.w > static_cast<float>(t_.width) ||
        dst.h > static_cast<float>(t_.height))
      return false;
    SDL_Texture* copy = textures_.Stretched(tex, w, h, t_.frame);
    if (!copy) return false;
    const bool exact = tex.scaledW == w && tex.scaledH == h;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(tex.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex.texture, &a);
    SDL_GetTextureBlendMode(tex.texture, &mode);
    // Blending is only needed for some of the draws of a copy, but the software renderer sets
    // up its blitting again (allocating) whenever the mode of a texture changes: a copy drawn
    // blended in this frame or the last stays blended.
    if (mode == SDL_BLENDMODE_NONE && tex.blendedFrame >= t_.frame - 1) mode = SDL_BLENDMODE_BLEND;
    if (mode != SDL_BLENDMODE_NONE) tex.blendedFrame = t_.frame;
    SDL_SetTextureBlendMode(copy, mode);
    if (!turned && exact) {
      // A tinted copy drawn the same way frame after frame is kept tinted (TextureCache::Tinted).
      const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
      if (SDL_Texture* kept =
              tinted ? textures_.Tinted(tex, w, h, SDL_Color{r, g, b, a}, t_.frame) : nullptr) {
        copy = kept;
        r = g = b = a = 255;
      }
      SDL_SetTextureColorMod(copy, r, g, b);
      SDL_SetTextureAlphaMod(copy, a);
      // Only the part that is not fully transparent.
      const ShownSpan sx(tex.shown.x, tex.shown.x + tex.shown.w, tex.width, w, true);
      const ShownSpan sy(tex.shown.y, tex.shown.y + tex.shown.h, tex.height, h, true);
      if (sx.last <= sx.first || sy.last <= sy.first) return true;
      const SDL_FRect at{static_cast<float>(static_cast<int>(dst.x) + sx.first),
                         static_cast<float>(static_cast<int>(dst.y) + sy.first),
                         static_cast<float>(sx.last - sx.first),
                         static_cast<float>(sy.last - sy.first)};
      const SDL_Rect from{sx.first, sy.first, sx.last - sx.first, sy.last - sy.first};
      SDL_RenderCopyF(t_.renderer, copy, &from, &at);
      return true;
    }
    const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
    if (CopyTurned(tex, at, angle, center, flip, SDL_Color{r, g, b, a})) return true;
    DrawQuad(t_.renderer, copy, at, angle, center, flip, SDL_Color{r, g, b, a}, StretchedUv(tex));
    return true;
  }

  // The kept copy turned, flipped or at a second size, made by TextureCache::Turned and copied
  // unscaled; false when it made nothing.
  bool CopyTurned(const SpriteTexture& tex, SDL_FRect at, double angle, SDL_FPoint center, int flip,
                  SDL_Color tint) {
    SDL_Rect placed{};
    SDL_Texture* turned =
        textures_.Turned(tex, at, angle, center, flip, tint, t_.width, t_.height, placed);
    if (!turned) return false;
    SDL_SetTextureColorMod(turned, 255, 255, 255);
    SDL_SetTextureAlphaMod(turned, 255);
    SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
    const SDL_Rect from{0, 0, placed.w, placed.h};
    const SDL_FRect to{static_cast<float>(placed.x), static_cast<float>(placed.y),
                       static_cast<float>(placed.w), static_cast<float>(placed.h)};
    SDL_RenderCopyF(t_.renderer, turned, &from, &to);
    return true;
  }

  void CollectPoses(Engine& engine) {
    posed.clear();
    anyPosed = false;
    int index = 0;
    for (Animator* a : engine.render().animators()) {
      Posed p;
      p.pose = a->Pose();
      p.rest = p.pose.IsRest();
      if (!p.rest) {
        const Transform& t = a->transform();
        p.origin = t.position().xy();
        Vec3 right = t.right();
        p.radians = std::atan2(right.y, right.x);
        Vec3 sc = t.lossyScale();
        p.scale = {sc.x, sc.y};
        // A flat object has no local units to pose in.
        if (std::fabs(sc.x) < 1e-6f || std::fabs(sc.y) < 1e-6f) p.rest = true;
        anyPosed = anyPosed || !p.rest;
      }
      posed.push_back({&a->gameObject(), index++, p});
    }
    // By object, and by enabling order within one: the first animator of an object poses it.
    std::sort(posed.begin(), posed.end(), [](const PosedAt& x, const PosedAt& y) {
      return x.object != y.object ? std::less<>()(x.object, y.object) : x.index < y.index;
    });
  }

  const Posed* PoseOf(const GameObject& o) const {
    for (const GameObject* at = &o; at; at = at->parent()) {
      auto it = std::lower_bound(
          posed.begin(), posed.end(), at,
          [](const PosedAt& x, const GameObject* key) { return std::less<>()(x.object, key); });
      if (it != posed.end() && it->object == at) return it->posed.rest ? nullptr : &it->posed;
    }
    return nullptr;
  }

  void DrawSprite(SpriteRenderer& r, const View& v) {
    const Transform& tr = r.transform();
    Vec3 scale = tr.lossyScale();
    Vec2 world = r.sprite->worldSize();
    float w = world.x * std::fabs(scale.x) * v.ppu, h = world.y * std::fabs(scale.y) * v.ppu;
    if (w < 0.01f || h < 0.01f) return;
    Vec2 position = tr.position().xy();
    SDL_FPoint at = ToScreen(v, position);
    // A pose moves a sprite by a fraction of its animator's size at most: a wider margin here,
    // the exact test once posed.
    if (OffScreen(at, 2 * (w + h))) return;
    Vec3 right = tr.right();
    float radians = std::atan2(right.y, right.x);
    float alpha = r.color.a;
    if (const Posed* p = anyPosed ? PoseOf(r.gameObject()) : nullptr) {
      const AnimatorPose& pose = p->pose;
      // Into the animator's local units, posed there, and back.
      Vec2 d = position - p->origin;
      float c = std::cos(-p->radians), s = std::sin(-p->radians);
      Vec2 local{(c * d.x - s * d.y) / p->scale.x, (s * d.x + c * d.y) / p->scale.y};
      local = {local.x * pose.scale.x + pose.shift.x, local.y * pose.scale.y + pose.shift.y};
      Vec2 u{local.x * p->scale.x, local.y * p->scale.y};
      float turned = p->radians + pose.degrees * kDeg2Rad;
      c = std::cos(turned);
      s = std::sin(turned);
      position = p->origin + Vec2{c * u.x - s * u.y, s * u.x + c * u.y};
      at = ToScreen(v, position);
      // The sprite's own axes stretch by the pose's scale seen along them.
      float rel = radians - p->radians;
      float cr = std::cos(rel), sr = std::sin(rel);
      w *= std::hypot(pose.scale.x * cr, pose.scale.y * sr);
      h *= std::hypot(pose.scale.x * sr, pose.scale.y * cr);
      radians += pose.degrees * kDeg2Rad;
      alpha *= pose.alpha;
    }
    if (OffScreen(at, w + h)) return;
    float offsetX = 0, offsetY = 0;
    if (!r.materialFloats.empty()) {
      auto it = r.materialFloats.find(std::string_view("_Cutoff"));
      if (it != r.materialFloats.end()) alpha *= 1 - Clamp01(it->second);
      it = r.materialFloats.find(std::string_view("_OffsetX"));
      if (it != r.materialFloats.end()) offsetX = it->second - std::floor(it->second);
      it = r.materialFloats.find(std::string_view("_OffsetY"));
      if (it != r.materialFloats.end()) offsetY = it->second - std::floor(it->second);
    }
    if (alpha <= 0) return;
    SpriteTexture* tex = &textures_.Of(r.sprite);
    if (!tex || !tex->texture || tex->clear) return;
    bool flipH = (scale.x < 0) != r.flipX, flipV = (scale.y < 0) != r.flipY;
    Vec2 pivot = r.sprite->pivot;
    if (flipH) pivot.x = 1 - pivot.x;
    if (flipV) pivot.y = 1 - pivot.y;
    SDL_FPoint center{pivot.x * w, (1 - pivot.y) * h};
    SDL_FRect dst{at.x - center.x, at.y - center.y, w, h};
    double angle = -radians * kRad2Deg;  // SDL turns clockwise, y down
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    const Uint8 alphaByte = ColorByte(alpha);
    SDL_SetTextureColorMod(tex->texture, ColorByte(r.color.r), ColorByte(r.color.g),
                           ColorByte(r.color.b));
    SDL_SetTextureAlphaMod(tex->texture, alphaByte);
    // Blending an opaque copy gives what copying it does, at several times the cost.
    SDL_SetTextureBlendMode(
        tex->texture, tex->opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int tw = tex->width, th = tex->height;
    if (tex->flat && angle == 0) {
      BlitFlat(tex->texture, {0, 0, tw, th}, dst, *tex, r.color, alphaByte,
               tex->opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      return;
    }
    // A scrolled texture repeats across the rectangle: the column at x (0 to 1 from the left of
    // the unflipped picture) shows texture column x + offsetX, the row at height y (0 to 1 up)
    // texture row y + offsetY, both wrapped. Whole texels: SDL takes whole source rectangles.
    int cutX = static_cast<int>(std::lround(offsetX * static_cast<float>(tw))) % tw;
    int cutY = static_cast<int>(std::lround(offsetY * static_cast<float>(th))) % th;
    if (cutX == 0 && cutY == 0) {
      if (BlitStretched(*tex, dst, angle, center, flip)) return;
      Blit(tex->texture, {0, 0, tw, th}, dst, angle, center, flip, tex);
      return;
    }
    // Up to four pieces: [from, to) of the source along each axis, placed at `at` of the
    // destination (texel units, before flipping).
    struct Piece {
      int from, to, at;
    };
    const Piece columns[2] = {{cutX, tw, 0}, {0, cutX, tw - cutX}};
    // Source rows count from the top; moving the picture up by cutY rows starts at row th - cutY.
    const Piece rows[2] = {{th - cutY, th, 0}, {0, th - cutY, cutY}};
    const float kx = w / static_cast<float>(tw), ky = h / static_cast<float>(th);
    for (const Piece& row : rows) {
      if (row.to <= row.from) continue;
      for (const Piece& col : columns) {
        if (col.to <= col.from) continue;
        float px = static_cast<float>(flipH ? tw - col.at - (col.to - col.from) : col.at);
        float py = static_cast<float>(flipV ? th - row.at - (row.to - row.from) : row.at);
        SDL_FRect part{dst.x + px * kx, dst.y + py * ky, static_cast<float>(col.to - col.from) * kx,
                       static_cast<float>(row.to - row.from) * ky};
        SDL_FPoint pivotIn{center.x - px * kx, center.y - py * ky};
        Blit(tex->texture, {col.from, row.from, col.to - col.from, row.to - row.from}, part, angle,
             pivotIn, flip, tex);
      }
    }
  }

  void DrawWorld(Engine& engine) {
    Camera* cam = MainCameraOf(engine);
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(t_.renderer, ColorByte(bg.r), ColorByte(bg.g), ColorByte(bg.b), 255);

    worldTexts.clear();
    for (auto& root : engine.roots())
      if (!root->destroyed() && root->activeSelf()) CollectLabels(*root);
    if (!cam || cam->orthographicSize <= 0) {
      SDL_RenderClear(t_.renderer);
      return;
    }

    View v{cam->transform().position().xy(), t_.height / (2 * cam->orthographicSize)};
    CollectPoses(engine);
    const auto& renderers = engine.render().renderers();
    items.clear();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      SpriteRenderer* r = renderers[i];
      if (!r->sprite || !r->isActiveAndEnabled()) continue;
      items.push_back({r->sortingOrder, 1, static_cast<int>(i), i});
    }
    ParticleField& particles = engine.particles();
    const auto& emitters = particles.emitters();
    for (std::size_t i = 0; i < emitters.size(); ++i)
      if (!emitters[i].particles.empty())
        items.push_back({particles.SortingOrderOf(i), 0, static_cast<int>(i), i});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.kind != b.kind) return a.kind < b.kind;
      return a.seq < b.seq;
    });
    // Nothing of the clear would show under a first picture that covers the whole output.
    if (items.empty() || items.front().kind != 1 ||
        !CoversOutput(*renderers[items.front().index], v))
      SDL_RenderClear(t_.renderer);
    for (const Item& it : items) {
      if (it.kind == 0)
        DrawEmitter(emitters[it.index], v);
      else
        DrawSprite(*renderers[it.index], v);
    }
    for (Text* label : worldTexts) DrawWorldText(*label, v);
  }

  // Whether the sprite draws, on the software renderer, an opaque picture over every pixel of
  // the output (with a pixel to spare on every side, for rounding): untinted, unturned and
  // unposed, neither faded nor scrolled, placed as DrawSprite places it.
  bool CoversOutput(SpriteRenderer& r, const View& v) {
    if (!t_.software || !r.materialFloats.empty() || r.color.r < 1 || r.color.g < 1 ||
        r.color.b < 1 || r.color.a < 1)
      return false;
    if (anyPosed && PoseOf(r.gameObject())) return false;
    const Transform& tr = r.transform();
    const Vec3 right = tr.right();
    if (right.y != 0 || right.x <= 0) return false;
    SpriteTexture& tex = textures_.Of(r.sprite);
    if (!tex.texture || !tex.opaque || tex.clear) return false;
    const Vec3 scale = tr.lossyScale();
    const Vec2 world = r.sprite->worldSize();
    const float w = world.x * std::fabs(scale.x) * v.ppu, h = world.y * std::fabs(scale.y) * v.ppu;
    Vec2 pivot = r.sprite->pivot;
    if ((scale.x < 0) != r.flipX) pivot.x = 1 - pivot.x;
    if ((scale.y < 0) != r.flipY) pivot.y = 1 - pivot.y;
    const SDL_FPoint at = ToScreen(v, tr.position().xy());
    const float left = at.x - pivot.x * w, top = at.y - (1 - pivot.y) * h;
    return left <= -1 && top <= -1 && left + w >= static_cast<float>(t_.width) + 1 &&
           top + h >= static_cast<float>(t_.height) + 1;
  }

  // A world label: centred on its object, with a soft shadow so it reads on any water.
  void DrawWorldText(const Text& text, const View& v) {
    if (text.text.empty() || text.color.a <= 0) return;
    int px = static_cast<int>(std::lround(text.fontSize * v.ppu));
    if (px < 6 || px > 400) return;
    SDL_FPoint at = ToScreen(v, text.transform().position().xy());
    if (OffScreen(at, static_cast<float>(px) * 4)) return;
    const TextCache::Entry* tex =
        texts_.Get(t_.renderer, text.text, px, Text::Align::Center, t_.frame);
    if (!tex) return;
    float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    SDL_FRect dst{std::round(at.x - w * 0.5f), std::round(at.y - h * 0.5f), w, h};
    float shadow = std::max(1.0f, std::round(px / 14.0f));
    SDL_FRect back{dst.x + shadow, dst.y + shadow, w, h};
    SDL_SetTextureColorMod(tex->texture, 0, 20, 40);
    SDL_SetTextureAlphaMod(tex->texture, ColorByte(text.color.a * 0.6f));
    SDL_RenderCopyF(t_.renderer, tex->texture, nullptr, &back);
    SDL_SetTextureColorMod(tex->texture, ColorByte(text.color.r), ColorByte(text.color.g),
                           ColorByte(text.color.b));
    SDL_SetTextureAlphaMod(tex->texture, ColorByte(text.color.a));
    SDL_RenderCopyF(t_.renderer, tex->texture, nullptr, &dst);
  }
};

WorldPass::WorldPass(TextureCache& textures, TextCache& texts)
    : impl_(std::make_unique<Impl>(textures, texts)) {}

WorldPass::~WorldPass() = default;

void WorldPass::Draw(Engine& engine, const DrawTarget& target) {
  impl_->t_ = target;
  impl_->DrawWorld(engine);
}

}  // namespace engine
