/*
 * Paints the sprites of fish, crowns and swords from their looks, using shapes given as signed
 * distances (negative inside) in art units. For a fish, ShapeOf works out the outlines, PatternOf
 * the markings, and PaintFish lays them on a canvas from back to front. FishSprite and HeadSprite
 * share that painting and differ only in canvas, scale and clipping. Crowns and swords build their
 * shapes directly in their painters. Painters and returned shapes hold copies of the look or
 * numbers they need, so they do not depend on the caller's objects.
 */
#include "scenes/CatalogueArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/Paint.h"

namespace deepfin::art {
namespace {

using engine::Color;
using engine::PixelBuffer;
using engine::Vec2;
using engine::Paint::Above;
using engine::Paint::Box;
using engine::Paint::Canvas;
using engine::Paint::Capsule;
using engine::Paint::Circle;
using engine::Paint::Ellipse;
using engine::Paint::Grow;
using engine::Paint::Intersect;
using engine::Paint::MakeSprite;
using engine::Paint::Mix;
using engine::Paint::RightOf;
using engine::Paint::Scaled;
using engine::Paint::Shade;
using engine::Paint::Shape;
using engine::Paint::Smooth;
using engine::Paint::Subtract;
using engine::Paint::Triangle;
using engine::Paint::Union;
using engine::Paint::WithAlpha;

// A fish's parts as shapes, in art units.
struct FishShape {
  Vec2 c, r;  // body centre and radii
  Shape body, tail, dorsal, ventral, pectoral;
};

FishShape ShapeOf(const FishLook& f) {
  FishShape s;
  // Length counts up to 1.25 and height up to 1.4; larger values change nothing. The nose
  // therefore reaches at most 0.1 + 0.775 = 0.875, inside the sprite's right edge at 1.
  s.r = {0.62f * std::min(f.length, 1.25f), 0.34f * std::min(f.height, 1.4f)};
  s.c = {0.1f, 0};
  const float cx = s.c.x, rx = s.r.x, ry = s.r.y;
  s.body = Ellipse(s.c, s.r);
  // Tails start at root + 0.1, which lies inside the body so that no gap shows. For Sunny the root
  // is -0.396 and the tail starts at -0.296, while the body reaches back to -0.52.
  const float root = cx - rx * 0.8f;  // where the tail leaves the body
  switch (f.tail) {
    case Tail::Fork:
      s.tail = Subtract(Triangle({root + 0.1f, 0}, {-0.97f, 0.38f}, {-0.97f, -0.38f}),
                        Triangle({-1.05f, 0.22f}, {-1.05f, -0.22f}, {-0.74f, 0}));
      break;
    case Tail::Round:
      s.tail = Union(Ellipse({-0.72f, 0}, {0.24f, 0.3f}),
                     Triangle({root + 0.1f, 0}, {-0.74f, 0.24f}, {-0.74f, -0.24f}));
      break;
    case Tail::Fan:
      // The circle's radius is chosen so that its left edge falls at x = -0.97 whatever the body
      // length. With a root of -0.396, the centre is -0.296 and the radius 0.674.
      s.tail = Intersect(Triangle({root + 0.1f, 0}, {-1.1f, 0.5f}, {-1.1f, -0.5f}),
                         Circle({root + 0.1f, 0}, root + 0.1f + 0.97f));
      break;
    case Tail::Crescent:
      s.tail = Union(Triangle({root + 0.1f, 0.03f}, {-0.96f, 0.4f}, {-0.76f, 0}),
                     Triangle({root + 0.1f, -0.03f}, {-0.96f, -0.4f}, {-0.76f, 0}));
      break;
  }
  // The cap keeps tall fish within the picture: Puffer's 0.476 + 0.26 is cut to 0.6, while Marlin
  // keeps 0.532.
  const float top = std::min(ry + 0.26f, 0.6f);
  switch (f.dorsal) {
    case Dorsal::Low:
      s.dorsal = Triangle({cx - rx * 0.55f, ry * 0.7f}, {cx + rx * 0.3f, ry * 0.75f},
                          {cx - rx * 0.35f, ry + 0.13f});
      break;
    case Dorsal::Tall:
      s.dorsal = Triangle({cx - rx * 0.45f, ry * 0.7f}, {cx + rx * 0.25f, ry * 0.7f},
                          {cx - rx * 0.4f, top});
      break;
    case Dorsal::Sail:
      // The ellipse's vertical radius is the distance from its centre to `top`, so the crest lands
      // exactly there. Its part below the midline is dropped.
      s.dorsal =
          Intersect(Ellipse({cx - rx * 0.1f, ry * 0.6f}, {rx * 0.62f, top - ry * 0.6f}), Above(0));
      break;
  }
  s.ventral = Triangle({cx - rx * 0.2f, -ry * 0.75f}, {cx + rx * 0.15f, -ry * 0.8f},
                       {cx - rx * 0.38f, -ry - 0.1f});
  s.pectoral = Triangle({cx + rx * 0.32f, -ry * 0.12f}, {cx + rx * 0.1f, -ry * 0.02f},
                        {cx - rx * 0.1f, -ry * 0.55f});
  return s;
}

// Returns the markings before they are trimmed to the body, or null for a plain fish, which
// PaintFish tests. The shapes capture by value because they are used after this function's locals
// are gone.
Shape PatternOf(const FishLook& f, const FishShape& s) {
  const float cx = s.c.x, rx = s.r.x, ry = s.r.y;
  switch (f.pattern) {
    case Pattern::None:
      return nullptr;
    case Pattern::Stripes:
    case Pattern::Bands: {
      const int n = std::max(f.count, 1);
      const float start = cx - rx * 0.7f, span = rx * 1.25f;
      // A single band has no spacing and sits at `start`; the test also avoids dividing by zero.
      // Azure's 3 stripes, with rx = 0.651, fall at about x = -0.356, 0.051 and 0.458.
      const float spacing = n > 1 ? span / static_cast<float>(n - 1) : 0.0f;
      const float half = f.pattern == Pattern::Bands ? 0.065f : 0.03f;
      return [=](Vec2 p) {
        float k = spacing > 0 ? std::round((p.x - start) / spacing) : 0.0f;
        // Without the clamp, the stripes would repeat past the first and last one.
        k = std::clamp(k, 0.0f, static_cast<float>(n - 1));
        return std::fabs(p.x - (start + k * spacing)) - half;
      };
    }
    case Pattern::Spots: {
      static constexpr std::array<Vec2, 8> kSpots{{{0.25f, 0.35f},
                                                   {-0.3f, 0.15f},
                                                   {0.05f, -0.25f},
                                                   {-0.6f, -0.05f},
                                                   {0.5f, -0.2f},
                                                   {-0.15f, 0.5f},
                                                   {0.3f, 0.05f},
                                                   {-0.4f, -0.45f}}};
      // The count picks the first n positions, so more than 8 spots cannot be drawn and a count of
      // 0 still draws one. Positions scale with the body, but the spot radius stays 0.05.
      const int n = std::clamp(f.count, 1, static_cast<int>(kSpots.size()));
      return [=](Vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < n; ++i) {
          Vec2 spot{cx + kSpots[static_cast<std::size_t>(i)].x * rx,
                    kSpots[static_cast<std::size_t>(i)].y * ry};
          d = std::min(d, (p - spot).Length() - 0.05f);
        }
        return d;
      };
    }
    case Pattern::Line:
      return [](Vec2 p) { return std::fabs(p.y + 0.02f) - 0.035f; };
    case Pattern::Dots:
      return [](Vec2 p) {
        const float step = 0.11f;
        float row = std::round(p.y / step);
        // Odd rows move by half a step, 0.055, to stagger the dots. In C++ -1 % 2 is -1, which
        // still counts as true, so rows below the midline are staggered too.
        float shift = static_cast<int>(row) % 2 ? step * 0.5f : 0.0f;
        float col = std::round((p.x - shift) / step);
        return (p - Vec2{col * step + shift, row * step}).Length() - 0.022f;
      };
  }
  return nullptr;
}

}  // namespace

// The order of the fills matters, as later ones cover earlier ones: outline, fins, body, sheen,
// markings, gill, side fin, then the face.
void PaintFish(Canvas& canvas, const FishLook& f) {
  const FishShape s = ShapeOf(f);
  const float cx = s.c.x, rx = s.r.x, ry = s.r.y;
  const Color outline = Scaled(Mix(f.top, f.fin, 0.5f), 0.4f);
  Shape silhouette = Union(Union(s.body, s.tail), Union(s.dorsal, s.ventral));
  // The whole silhouette is filled 0.03 larger and the parts are painted over it, leaving a dark
  // rim around the fish but no lines where the parts join.
  canvas.Fill(Grow(silhouette, 0.03f), outline);
  // Fins with a soft fade from their root.
  Shade fin = [f](Vec2 p) { return Mix(f.fin, Scaled(f.fin, 0.75f), std::fabs(p.y) * 1.5f); };
  canvas.Fill(s.tail, fin);
  canvas.Fill(s.dorsal, fin);
  canvas.Fill(s.ventral, fin);
  // The body: top colour over the belly, with a sheen near the top.
  const float low = -ry * 0.7f, high = ry * 0.5f;
  canvas.Fill(s.body, [f, low, high](Vec2 p) {
    return Mix(f.belly, f.top, Smooth((p.y - low) / (high - low)));
  });
  canvas.Fill(Ellipse({cx + rx * 0.15f, ry * 0.45f}, {rx * 0.5f, ry * 0.22f}),
              Color{1, 1, 1, 0.16f});
  if (Shape mark = PatternOf(f, s)) {
    Shape inside = Grow(s.body, -0.02f);
    // Bands get a dark border, made by first filling a copy 0.025 wider on each side.
    if (f.pattern == Pattern::Bands)
      canvas.Fill(Intersect(Grow(mark, 0.025f), inside), Scaled(f.top, 0.35f));
    canvas.Fill(Intersect(mark, inside), f.mark);
  }
  // Gill line: an arc behind the head.
  const Vec2 gill{cx + rx * 0.2f, 0};
  const float gillR = ry * 0.85f;
  canvas.Fill(
      Intersect(Intersect([gill, gillR](
                              Vec2 p) { return std::fabs((p - gill).Length() - gillR) - 0.012f; },
                          RightOf(gill.x + gillR * 0.55f)),
                Grow(s.body, -0.03f)),
      WithAlpha(outline, 0.55f));
  canvas.Fill(s.pectoral, WithAlpha(Mix(f.fin, Color{1, 1, 1, 1}, 0.15f), 0.9f));
  // Eye and mouth.
  const Vec2 eye{cx + rx * 0.62f, ry * 0.22f};
  canvas.Fill(Circle(eye, 0.08f), Color{1, 1, 1, 1});
  canvas.Fill(Circle(eye + Vec2{0.015f, 0}, 0.046f), Rgb(20, 24, 40));
  canvas.Fill(Circle(eye + Vec2{0.03f, 0.022f}, 0.016f), Color{1, 1, 1, 0.95f});
  canvas.Fill(Capsule({cx + rx * 0.93f, -ry * 0.18f}, {cx + rx * 0.8f, -ry * 0.24f}, 0.013f),
              outline);
}

// ---- fish --------------------------------------------------------------------------------

engine::Vec2 FishBodyRadii(const FishLook& f) {
  return ShapeOf(f).r;
}

engine::Sprite FishSprite(const FishLook& f) {
  // At 64 pixels per unit, the picture spans x from -1 to 1 and y from -0.625 to 0.625. A tail
  // ending at -0.97 with its 0.03 outline just fits.
  return MakeSprite(std::string("Fish_") + f.name, 128, 80, 64, [f](PixelBuffer& buf) {
    Canvas canvas(buf, 128, 80, {64, 40}, 64);
    PaintFish(canvas, f);
  });
}

engine::Sprite HeadSprite(const FishLook& f) {
  return MakeSprite(std::string("Head_") + f.name, 48, 48, 64, [f](PixelBuffer& buf) {
    const FishShape s = ShapeOf(f);
    const float cut = s.c.x + s.r.x * 0.15f;
    // The scale fits the part from the cut to the nose, plus a 0.1 margin, into 44 of the 48
    // pixels. With rx = 0.62 that is 44 / 0.627, or about 70 pixels per unit, so short and long
    // fish get heads of similar width.
    const float scale = 44.0f / (s.r.x * 0.85f + 0.1f);
    const float mid = (cut + s.c.x + s.r.x + 0.05f) * 0.5f;
    Canvas canvas(buf, 48, 48, {24 - mid * scale, 24}, scale);
    canvas.clip = RightOf(cut);
    PaintFish(canvas, f);
    // The strip along the cut reaches 0.025 to either side of it, so the clip must be lifted or
    // its left half would be lost.
    canvas.clip = nullptr;
    canvas.Fill(Intersect(Box({cut, 0}, {0.025f, s.r.y}), Grow(s.body, 0.0f)), Rgb(170, 40, 50));
  });
}

// ---- crowns ----------------------------------------------------------------------------

engine::Sprite CrownSprite(const CrownLook& c) {
  return MakeSprite(std::string("Crown_") + c.name, 48, 40, 64, [c](PixelBuffer& buf) {
    Canvas canvas(buf, 48, 40, {24, 20}, 64);
    const float halfW = 0.3f, bandY = -0.17f;
    Shape crown = Box({0, bandY}, {halfW, 0.07f}, 0.02f);
    // At least two points are needed, since the spacing below divides by n - 1.
    const int n = std::max(c.points, 2);
    for (int k = 0; k < n; ++k) {
      // Points spread evenly from -0.26 to 0.26: five of them stand 0.13 apart, with heights 0.24,
      // 0.15, 0.24, 0.15, 0.24. An odd count gives a tall point at both ends.
      float x = -halfW + 0.04f + (2 * halfW - 0.08f) * k / static_cast<float>(n - 1);
      float tall = (k % 2 == 0) ? 0.24f : 0.15f;
      crown = Union(crown, Triangle({x - 0.075f, bandY}, {x + 0.075f, bandY}, {x, tall}));
      if (c.rounded) crown = Union(crown, Circle({x, tall}, 0.035f));
    }
    canvas.Fill(Grow(crown, 0.022f), Scaled(c.metal, 0.45f));
    canvas.Fill(crown, [c](Vec2 p) {
      return Mix(Scaled(c.metal, 0.8f), Mix(c.metal, Color{1, 1, 1, 1}, 0.35f),
                 (p.y + 0.25f) * 1.6f);
    });
    for (int k = -1; k <= 1; ++k)
      canvas.Fill(Circle({k * 0.17f, bandY}, k == 0 ? 0.045f : 0.032f), c.gem);
    canvas.Fill(Circle({-0.015f, bandY + 0.015f}, 0.012f), Color{1, 1, 1, 0.9f});
  });
}

// ---- swords ----------------------------------------------------------------------------

engine::Sprite SwordSprite(const SwordLook& s, bool upgraded) {
  // Used for both the canvas origin and the sprite's pivot, so that x = 0 in the art, inside the
  // grip, is the point the sword is placed by.
  constexpr float kSwordPivotX = 0.12f;  // of the width, from the left
  auto paint = [s, upgraded](PixelBuffer& buf) {
    Canvas canvas(buf, 96, 24, {96 * kSwordPivotX, 12}, 64);
    // The blade must start at 0.1 because SwordTemplate places the collider from there. The
    // picture ends about 1.32 units right of the pivot; the longest look, 1.15, ends at 1.25.
    const float base = 0.1f, end = base + s.length;
    Shape blade =
        Union(Box({(base + end - 0.12f) * 0.5f, 0}, {(end - 0.12f - base) * 0.5f, s.width}),
              Triangle({end - 0.12f, s.width}, {end - 0.12f, -s.width}, {end, 0}));
    Shape grip = Box({-0.05f, 0}, {0.1f, 0.035f}, 0.015f);
    Shape guard = Box({0.07f, 0}, {0.03f, upgraded ? 0.15f : 0.12f}, 0.015f);
    Shape pommel = Circle({-0.17f, 0}, 0.045f);
    const Color dark = Scaled(Mix(s.blade, s.hilt, 0.5f), 0.35f);
    canvas.Fill(Grow(Union(Union(blade, grip), Union(guard, pommel)), 0.02f), dark);
    Color edge = upgraded ? Mix(s.blade, Rgb(255, 230, 120), 0.35f) : s.blade;
    canvas.Fill(blade, [edge, s](Vec2 p) {
      // Runs from light at the centre line (0) to darker at the edge (1), so the look's width must
      // not be zero.
      return Mix(Mix(edge, Color{1, 1, 1, 1}, 0.45f), Scaled(edge, 0.8f), std::fabs(p.y) / s.width);
    });
    canvas.Fill(Intersect(Capsule({base + 0.03f, 0}, {end - 0.1f, 0}, 0.008f), blade),
                Scaled(edge, 0.6f));
    canvas.Fill(grip, s.hilt);
    canvas.Fill(guard, s.guard);
    canvas.Fill(pommel, s.guard);
    if (upgraded) canvas.Fill(Circle({0.07f, 0}, 0.03f), Rgb(90, 230, 255));
  };
  return MakeSprite(std::string("Sword_") + s.name + (upgraded ? "_Upgraded" : ""), 96, 24, 64,
                    std::move(paint), {kSwordPivotX, 0.5f});
}

}  // namespace deepfin::art
