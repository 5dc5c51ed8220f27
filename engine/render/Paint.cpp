/*
 * Draws antialiased shapes by measuring the signed distance from each pixel's centre to a shape's
 * rim and turning it into coverage. The Fill and Stroke functions give FillShape a bounding box
 * and a distance lambda, while Canvas::Fill evaluates a composed Shape over the whole buffer. Both
 * end in Blend, which unpacks, composites and repacks one pixel. A sprite from MakeSprite carries
 * a closure that does the drawing when it is run.
 */
#include "engine/render/Paint.h"

#include <cstring>
#include <memory>
#include <utility>

namespace engine::Paint {

namespace {

float PaintDot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
float PaintCross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

std::uint32_t& PixelAt(PixelBuffer& buf, int x, int y) {
  return buf.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(buf.width) +
                  static_cast<std::size_t>(x)];
}

}  // namespace

namespace detail {
// PixelAt does no bounds check and relies on this test. The sides are tested for being positive
// first, since a negative int would wrap when cast to size_t.
bool Fits(const PixelBuffer& buf) {
  return buf.width > 0 && buf.height > 0 &&
         buf.rgba.size() ==
             static_cast<std::size_t>(buf.width) * static_cast<std::size_t>(buf.height);
}
}  // namespace detail

// ---- colour ------------------------------------------------------------------------------

std::uint32_t Pack(Color c) {
  // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 127.5, then 128.
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f));
  };
  const std::uint8_t bytes[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  std::uint32_t v;
  // Copying the bytes, rather than shifting them into place, keeps red first in memory on any byte
  // order.
  std::memcpy(&v, bytes, 4);
  return v;
}

Color Unpack(std::uint32_t pixel) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &pixel, 4);
  return Color::FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Mix(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The result may exceed 1; Pack clamps it when a pixel is written.
Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

float Smooth(float t) {
  t = Clamp01(t);
  // The slope is 0 at both ends, so a gradient starts and stops without a visible crease: t = 0.25
  // gives 0.15625, t = 0.5 gives 0.5.
  return t * t * (3 - 2 * t);
}

void Blend(PixelBuffer& buf, int x, int y, Color c, float coverage) {
  if (!detail::Fits(buf) || x < 0 || y < 0 || x >= buf.width || y >= buf.height) return;
  const float sa = Clamp01(c.a) * Clamp01(coverage);
  if (sa <= 0) return;
  std::uint32_t& pixel = PixelAt(buf, x, y);
  const Color d = Unpack(pixel);
  // Straight alpha needs the weighted colours divided by the resulting alpha. Half opaque white
  // over half opaque black gives a = 0.75 and a grey of 0.5 / 0.75 = 0.67. a is at least sa, which
  // is above 0 here, so the division is defined.
  const float a = sa + d.a * (1 - sa);
  pixel = Pack({(c.r * sa + d.r * d.a * (1 - sa)) / a, (c.g * sa + d.g * d.a * (1 - sa)) / a,
                (c.b * sa + d.b * d.a * (1 - sa)) / a, a});
}

// ---- the canvas --------------------------------------------------------------------------

void Reset(PixelBuffer& buf, int width, int height) {
  buf.width = width;
  buf.height = height;
  // A negative side allocates nothing but stays in width or height, so Fits turns the buffer away
  // from later drawing.
  buf.rgba.assign(
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)),
      0u);
}

Sprite MakeSprite(std::string name, int width, int height, float pixelsPerUnit,
                  std::function<void(PixelBuffer&)> paint, Vec2 pivot) {
  auto s = std::make_shared<SpriteData>();
  s->name = std::move(name);
  s->width = width;
  s->height = height;
  s->pixelsPerUnit = pixelsPerUnit;
  s->pivot = pivot;
  // The closure owns its size and painter, and resets the buffer first, so a second run repaints
  // from clear pixels instead of compositing over the first picture.
  s->paint = [width, height, paint = std::move(paint)](PixelBuffer& buf) {
    Reset(buf, width, height);
    paint(buf);
  };
  return s;
}

void MirrorX(PixelBuffer& buf) {
  if (!detail::Fits(buf)) return;
  for (int y = 0; y < buf.height; ++y) {
    auto row = buf.rgba.begin() + static_cast<std::ptrdiff_t>(y) * buf.width;
    std::reverse(row, row + buf.width);
  }
}

void FadeRows(PixelBuffer& buf, float top, float bottom) {
  if (!detail::Fits(buf)) return;
  for (int y = 0; y < buf.height; ++y) {
    // Five rows from 1 to 0 get 1, 0.75, 0.5, 0.25 and 0. The max keeps a single row from dividing
    // by zero; it gets top.
    const float k = top + (bottom - top) * y / std::max(1, buf.height - 1);
    for (int x = 0; x < buf.width; ++x) {
      std::uint32_t& p = PixelAt(buf, x, y);
      if (!p) continue;
      Color c = Unpack(p);
      c.a *= k;
      p = Pack(c);
    }
  }
}

// ---- signed distances --------------------------------------------------------------------

float EllipseDistance(Vec2 p, Vec2 radii) {
  // The floor keeps a zero or negative radius from dividing by zero.
  const float rx = std::max(radii.x, 1e-3f), ry = std::max(radii.y, 1e-3f);
  const float k0 = Vec2{p.x / rx, p.y / ry}.Length();
  if (rx == ry) return (k0 - 1) * rx;
  const float k1 = Vec2{p.x / (rx * rx), p.y / (ry * ry)}.Length();
  // At the centre both lengths vanish and the quotient below is undefined; the depth there is the
  // smaller radius.
  if (k1 < 1e-6f) return -std::min(rx, ry);
  // k0 is 1 on the rim, and k0 / k1 turns its excess into a length. Radii (4, 2) and p = (6, 0)
  // give k0 = 1.5, k1 = 0.375 and a distance of 2.
  return k0 * (k0 - 1) / k1;
}

float BoxDistance(Vec2 p, Vec2 center, Vec2 half, float radius) {
  // Measures against the box shrunk by the radius, which is taken off again at the end to round
  // the corners. With half (4, 2), radius 1 and p 6 to the right of the centre, q = (3, -1) and
  // the distance is 3 - 1 = 2.
  const Vec2 q{std::fabs(p.x - center.x) - (half.x - radius),
               std::fabs(p.y - center.y) - (half.y - radius)};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float TriangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  const Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  // The vector to p from the nearest point of the edge; an edge of no length counts as its start
  // point.
  auto toEdge = [](Vec2 v, Vec2 e) {
    const float len2 = PaintDot(e, e);
    return v - e * (len2 > 1e-9f ? Clamp01(PaintDot(v, e) / len2) : 0.0f);
  };
  const Vec2 d0 = toEdge(v0, e0), d1 = toEdge(v1, e1), d2 = toEdge(v2, e2);
  const float s = PaintCross(e0, e2) < 0 ? -1.0f : 1.0f;  // the winding, so either order works
  const float d = std::sqrt(std::min({PaintDot(d0, d0), PaintDot(d1, d1), PaintDot(d2, d2)}));
  // Inside means on the same side of all three edges, a point on an edge included.
  const bool inside =
      s * PaintCross(v0, e0) >= 0 && s * PaintCross(v1, e1) >= 0 && s * PaintCross(v2, e2) >= 0;
  return inside ? -d : d;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 e = b - a, v = p - a;
  const float len2 = PaintDot(e, e);
  const float t = len2 > 1e-9f ? Clamp01(PaintDot(v, e) / len2) : 0.0f;
  return (v - e * t).Length();
}

// ---- pixel space -------------------------------------------------------------------------

void FillCircle(PixelBuffer& buf, Vec2 center, float radius, Color c, float feather) {
  FillEllipse(buf, center, {radius, radius}, c, feather);
}

void FillEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, Color c, float feather) {
  FillShape(buf, center - radii, center + radii, c, feather,
            [&](Vec2 p) { return EllipseDistance(p - center, radii); });
}

void StrokeEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, float thickness, Color c,
                   float feather) {
  const float h = thickness * 0.5f;
  // The absolute value turns the filled shape into a band: thickness 4 covers distances from -2 to
  // 2. The box grows by h because the outer half lies beyond the radii.
  FillShape(buf, center - radii - Vec2{h, h}, center + radii + Vec2{h, h}, c, feather,
            [&](Vec2 p) { return std::fabs(EllipseDistance(p - center, radii)) - h; });
}

void FillRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, Color c, float feather) {
  const Vec2 half = size * 0.5f, center = min + half;
  // A larger radius would make half - radius negative in BoxDistance and distort the outline.
  radius = Clamp(radius, 0.0f, std::min(half.x, half.y));
  FillShape(buf, min, min + size, c, feather,
            [&](Vec2 p) { return BoxDistance(p, center, half, radius); });
}

void StrokeRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, float thickness,
                       Color c, float feather) {
  const Vec2 half = size * 0.5f, center = min + half;
  radius = Clamp(radius, 0.0f, std::min(half.x, half.y));
  const float h = thickness * 0.5f;
  FillShape(buf, min - Vec2{h, h}, min + size + Vec2{h, h}, c, feather,
            [&](Vec2 p) { return std::fabs(BoxDistance(p, center, half, radius)) - h; });
}

void FillTriangle(PixelBuffer& buf, Vec2 a, Vec2 b, Vec2 c, Color color, float feather) {
  FillShape(buf, {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})},
            {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})}, color, feather,
            [&](Vec2 p) { return TriangleDistance(p, a, b, c); });
}

void StrokeTapered(PixelBuffer& buf, Vec2 a, Vec2 b, float ra, float rb, Color c) {
  const float r = std::max(ra, rb) + 1;
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  FillShape(buf, {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r},
            {std::max(a.x, b.x) + r, std::max(a.y, b.y) + r}, c, 1, [&](Vec2 p) {
              // t is the nearest place along the axis, and the radius is interpolated there: from
              // 3 to 1 it is 2 halfway. When both ends coincide t stays 0, leaving a dot of radius
              // ra.
              const float t = len2 > 0 ? Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0;
              return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) - (ra + (rb - ra) * t);
            });
}

// ---- art space ---------------------------------------------------------------------------

Shape Circle(Vec2 center, float radius) {
  return [center, radius](Vec2 p) { return (p - center).Length() - radius; };
}

Shape Ellipse(Vec2 center, Vec2 radii) {
  return [center, radii](Vec2 p) { return EllipseDistance(p - center, radii); };
}

Shape Triangle(Vec2 a, Vec2 b, Vec2 c) {
  return [a, b, c](Vec2 p) { return TriangleDistance(p, a, b, c); };
}

Shape Box(Vec2 center, Vec2 half, float round) {
  return [center, half, round](Vec2 p) { return BoxDistance(p, center, half, round); };
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
  return [a, b, radius](Vec2 p) { return SegmentDistance(p, a, b) - radius; };
}

Shape RightOf(float x0) {
  // Negative to the right, where the shape is: x0 = 2 and p.x = 5 give -3.
  return [x0](Vec2 p) { return x0 - p.x; };
}

Shape Above(float y0) {
  return [y0](Vec2 p) { return y0 - p.y; };
}

Shape Union(Shape a, Shape b) {
  // The result owns its operands, so temporaries can be nested freely.
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape Intersect(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
  // Negating b swaps its inside and outside: a = -3 and b = -1 give max(-3, 1) = 1, so the point
  // is cut away.
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape Grow(Shape a, float by) {
  return [a = std::move(a), by](Vec2 p) { return a(p) - by; };
}

Canvas::Canvas(PixelBuffer& b, int width, int height, Vec2 o, float s)
    : buf(b), origin(o), scale(s) {
  // The canvas holds a reference to the buffer, which must outlive it.
  Reset(buf, width, height);
}

void Canvas::Fill(const Shape& shape, const Shade& shade) {
  if (!detail::Fits(buf)) return;
  for (int j = 0; j < buf.height; ++j)
    for (int i = 0; i < buf.width; ++i) {
      // Pixel centre to art units, with y turned upwards: origin (32, 32) and scale 16 put pixel
      // (40, 24) at (0.53, 0.47).
      const Vec2 p{(i + 0.5f - origin.x) / scale, (origin.y - (j + 0.5f)) / scale};
      float d = shape(p);
      // The larger distance is the intersection with clip. An unset clip must not be called, as an
      // empty std::function throws.
      if (clip) d = std::max(d, clip(p));
      // Multiplying by scale turns art units into pixels, so the soft rim stays one pixel wide at
      // any positive scale.
      const float coverage = Clamp01(0.5f - d * scale);
      if (coverage > 0) Blend(buf, i, j, shade(p), coverage);
    }
}

void Canvas::Fill(const Shape& shape, Color c) {
  Fill(shape, [c](Vec2) { return c; });
}

}  // namespace engine::Paint
