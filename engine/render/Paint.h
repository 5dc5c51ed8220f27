#pragma once
// The procedural painter: what SpriteData::paint draws with. Colours are packed into a sprite's
// pixels and composited over them, and shapes are given by their signed distance (negative
// inside), which makes an antialiased rim of a pixel or so for free.
//
// Two spaces:
// - Pixel space (FillShape, the Fill* and Stroke* functions): buffer pixels, origin at the
//   top-left corner, x right, y down; pixel (i, j) covers [i, i + 1) x [j, j + 1), so its centre
//   is (i + 0.5, j + 0.5). `feather` is the width in pixels of the soft edge: 1 is plain
//   antialiasing, larger values blur the rim, values below 0.01 are taken as 0.01.
// - Art space (Shape, Canvas): the picture's own units, y up, which a Canvas maps onto pixels
//   with one pixel of antialiasing; shapes combine by union, intersection and so on.
//
// Colours are straight (not premultiplied) alpha. Shapes are composited over what the buffer
// already holds ("source over"). Drawing is clipped to the buffer; a buffer whose rgba size does
// not match width x height is left alone.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine::Paint {

// ---- colour ------------------------------------------------------------------------------

// One pixel in the buffer's layout (bytes R, G, B, A in memory), components clamped to [0, 1].
std::uint32_t Pack(Color c);
Color Unpack(std::uint32_t pixel);

// `a` at t = 0 to `b` at t = 1, every component; t is clamped to [0, 1].
Color Mix(Color a, Color b, float t);
// Red, green and blue times `k` (a shade darker below 1, lighter above); alpha kept.
Color Scaled(Color c, float k);
Color WithAlpha(Color c, float a);
// 0 at t <= 0, 1 at t >= 1, an S-curve between.
float Smooth(float t);

// Composites `c` over pixel (x, y) with `coverage` in [0, 1] scaling its alpha.
void Blend(PixelBuffer& buf, int x, int y, Color c, float coverage = 1);

// ---- the canvas --------------------------------------------------------------------------

// Makes `buf` width x height pixels, all clear.
void Reset(PixelBuffer& buf, int width, int height);
// A sprite of width x height pixels whose picture `paint` draws into a clear buffer of that size
// on first use.
Sprite MakeSprite(std::string name, int width, int height, float pixelsPerUnit,
                  std::function<void(PixelBuffer&)> paint, Vec2 pivot = {0.5f, 0.5f});
// Mirrors the picture left to right.
void MirrorX(PixelBuffer& buf);
// Scales the alpha of every pixel by `top` at the top row to `bottom` at the bottom row,
// linearly between.
void FadeRows(PixelBuffer& buf, float top, float bottom);

// ---- signed distances --------------------------------------------------------------------
// In any units, negative inside; pixel and art space alike.

// To the rim of an ellipse centred on the origin. Exact for circles; for ellipses a
// first-order estimate, which is all an antialiased rim needs.
float EllipseDistance(Vec2 p, Vec2 radii);
// To a box of half size `half` centred at `center`, its corners rounded by `radius`.
float BoxDistance(Vec2 p, Vec2 center, Vec2 half, float radius);
// To a triangle, either winding.
float TriangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// To the segment from `a` to `b`.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);

// ---- pixel space -------------------------------------------------------------------------

namespace detail {
bool Fits(const PixelBuffer& buf);
}

// Composites `c` over the pixels of the box [min, max] grown by the feather, each covered by
// 0.5 - sdf(pixel centre) / feather (clamped to [0, 1]), so the rim where the distance is 0 is
// half covered. The box only bounds the work: it must hold every pixel the shape covers.
template <typename Sdf>
void FillShape(PixelBuffer& buf, Vec2 min, Vec2 max, Color c, float feather, Sdf&& sdf) {
  if (!detail::Fits(buf) || c.a <= 0) return;
  feather = std::max(feather, 0.01f);
  const int i0 = std::max(0, static_cast<int>(std::floor(min.x - feather)));
  const int j0 = std::max(0, static_cast<int>(std::floor(min.y - feather)));
  const int i1 = std::min(buf.width, static_cast<int>(std::ceil(max.x + feather)));
  const int j1 = std::min(buf.height, static_cast<int>(std::ceil(max.y + feather)));
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      const float coverage = Clamp01(0.5f - sdf(Vec2{i + 0.5f, j + 0.5f}) / feather);
      if (coverage > 0) Blend(buf, i, j, c, coverage);
    }
}

void FillCircle(PixelBuffer& buf, Vec2 center, float radius, Color c, float feather = 1);
void FillEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, Color c, float feather = 1);
// A ring of `thickness` pixels centred on the ellipse's rim.
void StrokeEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, float thickness, Color c,
                   float feather = 1);
// `min` is the top-left corner; `radius` is clamped to half the smaller side.
void FillRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, Color c,
                     float feather = 1);
void StrokeRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, float thickness,
                       Color c, float feather = 1);
void FillTriangle(PixelBuffer& buf, Vec2 a, Vec2 b, Vec2 c, Color color, float feather = 1);
// A stroke from `a` to `b` with round ends whose radius runs from `ra` at `a` to `rb` at `b`
// (a tapering stalk, a brush line); one pixel of antialiasing.
void StrokeTapered(PixelBuffer& buf, Vec2 a, Vec2 b, float ra, float rb, Color c);

// ---- art space ---------------------------------------------------------------------------

// A shape: its signed distance at a point, in art units.
using Shape = std::function<float(Vec2)>;
// A colour by point, in art units: gradients and patterns.
using Shade = std::function<Color(Vec2)>;

Shape Circle(Vec2 center, float radius);
Shape Ellipse(Vec2 center, Vec2 radii);
Shape Triangle(Vec2 a, Vec2 b, Vec2 c);
// A box of half size `half`, its corners rounded by `round`.
Shape Box(Vec2 center, Vec2 half, float round = 0);
// The segment from `a` to `b` thickened by `radius`, round ended.
Shape Capsule(Vec2 a, Vec2 b, float radius);
// The half planes x > x0 and y > y0.
Shape RightOf(float x0);
Shape Above(float y0);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// `a` with `b` cut out of it.
Shape Subtract(Shape a, Shape b);
// `a` grown by `by` all round (shrunk when negative): an outline is a grown shape drawn under.
Shape Grow(Shape a, float by);

// A buffer seen in art space: `origin` is the pixel position of the art origin from the top-left
// corner, `scale` the pixels per art unit.
struct Canvas {
  PixelBuffer& buf;
  Vec2 origin;
  float scale;
  Shape clip;  // when set, nothing is drawn outside it

  // Makes `buf` width x height pixels, all clear.
  Canvas(PixelBuffer& b, int width, int height, Vec2 origin, float scale);

  // Composites the shape over the buffer, each pixel in the colour `shade` gives at its centre.
  void Fill(const Shape& shape, const Shade& shade);
  void Fill(const Shape& shape, Color c);
};

}  // namespace engine::Paint
