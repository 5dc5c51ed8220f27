/*
 * Draws the enabled canvases onto the output through SDL. Each Draw stores the frame's target,
 * sorts the canvases and walks the objects of each, parents before children, so later elements
 * cover earlier ones. Two mappings go down the walk: a UiScale, fixed for the frame, which turns
 * y-up render rectangles into y-down output rectangles, and a UiPose, which gathers the animators
 * met on the way. On the software renderer, images are drawn from copies kept by the texture cache
 * where possible; otherwise SDL stretches and turns them. The focus frame comes last.
 */
#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Ui.h"

namespace engine {

struct UiPass::Impl {
  Impl(TextureCache& textures, TextCache& texts) : textures_(textures), texts_(texts) {}

  TextureCache& textures_;
  TextCache& texts_;
  DrawTarget t_;
  // Refilled by each DrawInterface and kept between frames for its capacity; the pointers are
  // borrowed from the engine's list.
  std::vector<Canvas*> canvases;

  // The axes scale separately: a render size of 800 x 600 on a 1600 x 900 output gives x = 2 and y
  // = 1.5.
  struct UiScale {
    float x, y;  // output pixels per render pixel
    int renderHeight;
  };
  // What the animators above an element do to it: output rectangles map to
  // offset + scale * point, and alphas are multiplied by `alpha`.
  struct UiPose {
    float offsetX = 0, offsetY = 0, scale = 1, alpha = 1;
    // With offsetX 50 and scale 0.5, a rectangle at x 100 and 40 wide lands at x 100 and is 20
    // wide.
    SDL_FRect Apply(const SDL_FRect& r) const {
      return {offsetX + r.x * scale, offsetY + r.y * scale, r.w * scale, r.h * scale};
    }
  };
  // Render rectangles start at their bottom edge and SDL's at their top, so the top edge, y +
  // height, is what gets mirrored. With renderHeight 600, y 100, height 50 and s.y 2, the result
  // starts at (600 - 150) * 2 = 900 and is 100 high.
  SDL_FRect ToSdl(const Rect& r, const UiScale& s) const {
    return {r.x * s.x, (static_cast<float>(s.renderHeight) - (r.y + r.height)) * s.y, r.width * s.x,
            r.height * s.y};
  }

  // The point a turned element turns about, relative to its rectangle's top left on the output.
  static SDL_FPoint TurnCentre(const SDL_FRect& dst, const RectTransform& rt) {
    // The pivot counts up from the bottom: (0.5, 0) in a 200 x 40 rectangle gives (100, 40), the
    // middle of the bottom edge.
    return {dst.w * rt.pivot.x, dst.h * (1 - rt.pivot.y)};
  }

  // Tries its routes from the cheapest to the most general, and returns from the first that draws.
  // A route that gets no texture from the cache falls through to the next, so their order matters.
  void DrawImage(const Image& img, const RectTransform& rt, const UiScale& s, const UiPose& pose) {
    Color c = img.color;
    c.a *= pose.alpha;
    // Leaving before the cache is asked means that an invisible image does not cause its sprite's
    // texture to be made.
    if (c.a <= 0) return;
    float turn = 0;
    SDL_FRect dst = ToSdl(rt.ScreenRect(&turn), s);
    // SDL turns clockwise on a y-down output; the interface counts counter-clockwise.
    const double angle = -static_cast<double>(turn);
    // Taken before the fill narrows dst: a bar 200 wide with pivot.x 0.5 keeps its centre at 100
    // even when a fill of 0.25 leaves it 50 wide.
    const SDL_FPoint centre = TurnCentre(dst, rt);
    float fill = img.filled ? Clamp01(img.fillAmount) : 1.0f;
    dst.w *= fill;
    dst = pose.Apply(dst);
    if (dst.w <= 0 || dst.h <= 0) return;
    const SDL_Color tint{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
    if (img.sprite) {
      SpriteTexture* tex = &textures_.Of(img.sprite);
      // When its texture could not be made, a sprite draws nothing, rather than falling to the
      // plain rectangle below.
      if (!tex || !tex->texture) return;
      // The software renderer would stretch, tint and turn through buffers of its own: a kept
      // stretched copy is copied unscaled, or drawn as a quad (see WorldPass::BlitStretched).
      const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
      // A picture of one colour, unturned, is a rectangle of that colour tinted, filled as the
      // software renderer would place the copy (position and size truncated).
      if (t_.software && tex->flat && angle == 0) {
        if (tex->clear) return;
        const SDL_FRect at{static_cast<float>(static_cast<int>(dst.x)),
                           static_cast<float>(static_cast<int>(dst.y)), static_cast<float>(w),
                           static_cast<float>(h)};
        const Color f = tex->color;
        SDL_SetRenderDrawBlendMode(t_.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(t_.renderer, ColorByte(f.r * c.r), ColorByte(f.g * c.g),
                               ColorByte(f.b * c.b), ColorByte(f.a * c.a));
        SDL_RenderFillRectF(t_.renderer, &at);
        return;
      }
      const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
      // The kept copy holds the whole picture, so a partly filled image cannot use it. Tinted
      // gives null until the same size and tint have been asked for several frames in a row, so a
      // fading image goes on to the next route, where SDL tints the stretched copy.
      if (t_.software && tinted && angle == 0 && fill >= 1 && w > 0 && h > 0 && w <= t_.width &&
          h <= t_.height) {
        if (SDL_Texture* copy = textures_.Tinted(*tex, w, h, tint, t_.frame)) {
          const SDL_FRect at{static_cast<float>(static_cast<int>(dst.x)),
                             static_cast<float>(static_cast<int>(dst.y)), static_cast<float>(w),
                             static_cast<float>(h)};
          const SDL_Rect from{0, 0, w, h};
          SDL_RenderCopyF(t_.renderer, copy, &from, &at);
          return;
        }
      }
      if (t_.software && fill >= 1 && w > 0 && h > 0 && w <= t_.width && h <= t_.height) {
        if (SDL_Texture* copy = textures_.Stretched(*tex, w, h, t_.frame)) {
          SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
          // The cache keeps one stretched size per sprite and frame. If another image already had
          // this sprite stretched to another size this frame, that copy comes back instead, and
          // the quad below rescales it.
          if (angle == 0 && tex->scaledW == w && tex->scaledH == h) {
            SDL_SetTextureColorMod(copy, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(copy, tint.a);
            const SDL_FRect at{static_cast<float>(static_cast<int>(dst.x)),
                               static_cast<float>(static_cast<int>(dst.y)), static_cast<float>(w),
                               static_cast<float>(h)};
            // The texture can be larger than the copy in its top left, so the source must be
            // named; a null source would take in the unused texels too.
            const SDL_Rect from{0, 0, w, h};
            SDL_RenderCopyF(t_.renderer, copy, &from, &at);
          } else {
            // The share of the texture that the copy fills: 96 texels used of 128 gives 0.75.
            const SDL_FPoint uv{
                static_cast<float>(tex->scaledW) / static_cast<float>(tex->scaledCapW),
                static_cast<float>(tex->scaledH) / static_cast<float>(tex->scaledCapH)};
            DrawQuad(t_.renderer, copy, dst, angle, centre, 0, tint, uv);
          }
          return;
        }
      }
      // The source is cut by the same fraction as dst, so a partial fill crops the picture instead
      // of squeezing it: 64 texels at 0.3 give 19. At least one texel is kept, so a tiny fill
      // still has a source.
      SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tex->width * fill))),
                   tex->height};
      SDL_SetTextureColorMod(tex->texture, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
      SDL_SetTextureAlphaMod(tex->texture, ColorByte(c.a));
      SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
      if (angle == 0)
        SDL_RenderCopyF(t_.renderer, tex->texture, &src, &dst);
      else
        SDL_RenderCopyExF(t_.renderer, tex->texture, &src, &dst, angle, &centre, SDL_FLIP_NONE);
      return;
    }
    // SDL's rectangle fill cannot turn, so a turned plain image is the white texel stretched over
    // dst. Without that texture, the fill at the end draws it unturned.
    if (SDL_Texture* white = textures_.white(); angle != 0 && white && t_.software) {
      SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
      DrawQuad(t_.renderer, white, dst, angle, centre, 0, tint);
      return;
    }
    if (SDL_Texture* white = textures_.white(); angle != 0 && white) {
      // The white texture is shared and keeps the modulation of its last draw, so colour and alpha
      // are both set again here.
      SDL_SetTextureColorMod(white, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
      SDL_SetTextureAlphaMod(white, ColorByte(c.a));
      SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
      SDL_RenderCopyExF(t_.renderer, white, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
      return;
    }
    SDL_SetRenderDrawBlendMode(t_.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(t_.renderer, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b),
                           ColorByte(c.a));
    SDL_RenderFillRectF(t_.renderer, &dst);
  }

  void DrawText(const Text& text, const RectTransform& rt, float canvasScale, const UiScale& s,
                const UiPose& pose) {
    const float alpha = text.color.a * pose.alpha;
    if (text.text.empty() || alpha <= 0) return;
    // The pose's scale is left out, so a panel popping up asks for the same glyph size each frame
    // and only its texture is stretched. A fontSize of 24 at canvas scale 1.5 and s.y 2 gives 72.
    int px = static_cast<int>(std::lround(text.fontSize * canvasScale * s.y));
    if (px < 1) return;
    const TextCache::Entry* tex = texts_.Get(t_.renderer, text.text, px, text.alignment, t_.frame);
    if (!tex) return;
    float turn = 0;
    SDL_FRect box = ToSdl(rt.ScreenRect(&turn), s);
    if (text.bestFit && tex->width > box.w && box.w > 0) {
      // Glyphs do not scale exactly with their size: shrink until the line fits.
      for (int tries = 0; tries < 4 && tex && tex->width > box.w && px > 1; ++tries) {
        px = std::max(1, static_cast<int>(std::floor(px * box.w / static_cast<float>(tex->width))));
        tex = texts_.Get(t_.renderer, text.text, px, text.alignment, t_.frame);
      }
      if (!tex) return;
    }
    float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    float x = text.alignment == Text::Align::Left    ? box.x
              : text.alignment == Text::Align::Right ? box.x + box.w - w
                                                     : box.x + (box.w - w) * 0.5f;
    float y = box.y + (box.h - h) * 0.5f;
    // Whole pixels keep glyphs sharp; a posed text (a panel popping up) is stretched instead.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    if (pose.scale != 1) dst = pose.Apply(SDL_FRect{x, y, w, h});
    // A cached texture keeps the modulation of its last draw, so both colour and alpha are set
    // every time.
    SDL_SetTextureColorMod(tex->texture, ColorByte(text.color.r), ColorByte(text.color.g),
                           ColorByte(text.color.b));
    SDL_SetTextureAlphaMod(tex->texture, ColorByte(alpha));
    if (turn == 0) {
      SDL_RenderCopyF(t_.renderer, tex->texture, nullptr, &dst);
      return;
    }
    // Turned with its box, about the box's pivot.
    const SDL_FPoint pivot = TurnCentre(box, rt);
    // SDL counts the centre from dst's corner, not the box's: a box at x 100 with its pivot 50 in,
    // and text starting at 120, gives 30.
    const SDL_FPoint centre{box.x + pivot.x - dst.x, box.y + pivot.y - dst.y};
    SDL_RenderCopyExF(t_.renderer, tex->texture, nullptr, &dst, -static_cast<double>(turn), &centre,
                      SDL_FLIP_NONE);
  }

  // The pose is passed by value, so an animator here affects this object and its children but not
  // its siblings.
  void DrawObject(const GameObject& o, const Canvas& canvas, float canvasScale, const UiScale& s,
                  UiPose pose) {
    const RectTransform* rt = nullptr;
    for (auto& c : o.components()) {
      if (c->destroyed()) continue;
      // Checked before anything is drawn: the whole subtree is left to the other canvas, which
      // DrawInterface walks by itself. A disabled canvas does not stop the walk.
      if (auto* other = dynamic_cast<const Canvas*>(c.get());
          other && other != &canvas && other->enabled())
        return;
      if (!rt) rt = dynamic_cast<const RectTransform*>(c.get());
    }
    // An animator scales its element and everything under it about the element's centre.
    for (auto& c : o.components()) {
      // A pass of its own before drawing, so an image listed ahead of the animator among the
      // components is posed as well.
      const auto* anim = dynamic_cast<const Animator*>(c.get());
      if (!anim || !rt || c->destroyed()) continue;
      const AnimatorPose p = anim->Pose();
      if (p.IsRest()) continue;
      const SDL_FRect r = pose.Apply(ToSdl(rt->ScreenRect(), s));
      // Only the x scale is used, for both axes. With cx 100, k 0.5 and no earlier pose, offsetX
      // becomes 50, and the centre stays at 50 + 0.5 * 100 = 100.
      const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, k = p.scale.x;
      // About (cx, cy) after the poses above: q = c + (offset + scale * point - c) * k.
      pose = {cx * (1 - k) + pose.offsetX * k, cy * (1 - k) + pose.offsetY * k, pose.scale * k,
              pose.alpha * p.alpha};
    }
    // Alphas multiply down the tree, so nothing below could show either.
    if (pose.alpha <= 0) return;
    // An object without a RectTransform draws nothing itself, but its children are still visited.
    if (rt) {
      for (auto& c : o.components()) {
        if (c->destroyed()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
          if (img->enabled()) DrawImage(*img, *rt, s, pose);
        } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
          if (txt->enabled()) DrawText(*txt, *rt, canvasScale, s, pose);
        }
      }
    }
    for (auto& ch : o.children())
      if (!ch->destroyed() && ch->activeSelf()) DrawObject(*ch, canvas, canvasScale, s, pose);
  }

  // A bright frame around the keyboard's focus, pulsing gently, with a dark rim so it shows on
  // light buttons too.
  void DrawFocusRing(Engine& engine, const UiScale& s) {
    UiInput& ui = engine.ui();
    const Button* b = ui.focused();
    if (!b || !ui.Focusable(*b)) return;
    const auto* rt = b->gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // One unit per 300 pixels of output height, in whole pixels and at least 1: a height of 1080
    // gives 3.6, rounded to 4.
    const float unit = std::max(1.0f, std::round(static_cast<float>(t_.height) / 300.0f));
    // Swings between 0.5 and 1, so the frame never fades out entirely.
    const float pulse =
        0.75f + 0.25f * std::sin(static_cast<float>(engine.time().unscaledTime) * 2 * kPi * 1.2f);
    SDL_FRect r = ToSdl(rt->ScreenRect(), s);
    auto outline = [&](float out, float thickness, Color c) {
      const SDL_FRect f{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
      // The side strips are shortened by the thickness at both ends; overlapping corners would be
      // blended twice and stand out.
      const SDL_FRect edges[] = {
          {f.x, f.y, f.w, thickness},
          {f.x, f.y + f.h - thickness, f.w, thickness},
          {f.x, f.y + thickness, thickness, f.h - 2 * thickness},
          {f.x + f.w - thickness, f.y + thickness, thickness, f.h - 2 * thickness}};
      SDL_SetRenderDrawColor(t_.renderer, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b),
                             ColorByte(c.a));
      SDL_RenderFillRectsF(t_.renderer, edges, 4);
    };
    SDL_SetRenderDrawBlendMode(t_.renderer, SDL_BLENDMODE_BLEND);
    // The two bands meet without overlapping: at unit 4 the dark one covers 16 to 10 pixels
    // outside the button, the bright one 10 to 2.
    outline(4 * unit, 1.5f * unit, Color{0.02f, 0.08f, 0.16f, 0.8f});
    outline(2.5f * unit, 2 * unit, Color{1, 0.93f, 0.55f, pulse});
  }

  void DrawInterface(Engine& engine) {
    const auto& all = engine.ui().canvases();
    canvases.clear();
    for (Canvas* c : all)
      if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Insertion sort: stable, and no buffer to allocate for a handful of canvases.
    for (std::size_t i = 1; i < canvases.size(); ++i)
      for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder;
           --j)
        std::swap(canvases[j - 1], canvases[j]);
    UiScale s{static_cast<float>(t_.width) / static_cast<float>(engine.render().width()),
              static_cast<float>(t_.height) / static_cast<float>(engine.render().height()),
              engine.render().height()};
    for (Canvas* c : canvases) {
      // Nested canvases take the scale of the outermost one.
      const Canvas* outermost = c;
      // Goes on up to the root, so the last canvas found, the highest one, wins; disabled ones
      // count too.
      for (const GameObject* o = c->gameObject().parent(); o; o = o->parent())
        if (auto* up = o->GetComponent<Canvas>()) outermost = up;
      DrawObject(c->gameObject(), *c, outermost->scaleFactor(), s, UiPose{});
    }
    // Drawn after all the canvases, so that none of them covers it.
    DrawFocusRing(engine, s);
  }
};

namespace {};

UiPass::UiPass(TextureCache& textures, TextCache& texts)
    : impl_(std::make_unique<Impl>(textures, texts)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
UiPass::~UiPass() = default;

// The target is copied in first, since the drawing methods read the renderer, output size and
// frame number from it.
void UiPass::Draw(Engine& engine, const DrawTarget& target) {
  impl_->t_ = target;
  impl_->DrawInterface(engine);
}

}  // namespace engine
