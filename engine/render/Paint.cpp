#include "engine/render/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace engine::Paint {

namespace {

bool Valid(const PixelBuffer& b) {
  return b.width > 0 && b.height > 0 &&
         b.rgba.size() == static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
}

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

Color Mix(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Signed distance to an ellipse's rim, negative inside. Exact for circles; for ellipses a
// first-order estimate, which is all an antialiased rim needs.
float EllipseDistance(Vec2 p, Vec2 radii) {
  float rx = std::max(radii.x, 1e-3f), ry = std::max(radii.y, 1e-3f);
  Vec2 q{p.x / rx, p.y / ry};
  float k0 = q.Length();
  if (rx == ry) return (k0 - 1) * rx;
  float k1 = Vec2{p.x / (rx * rx), p.y / (ry * ry)}.Length();
  if (k1 < 1e-6f) return -std::min(rx, ry);
  return k0 * (k0 - 1) / k1;
}

float RoundedRectDistance(Vec2 p, Vec2 center, Vec2 half, float radius) {
  Vec2 q{std::fabs(p.x - center.x) - (half.x - radius),
         std::fabs(p.y - center.y) - (half.y - radius)};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float TriangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  auto segment = [](Vec2 v, Vec2 e) {
    float len2 = Dot(e, e);
    float t = len2 > 1e-9f ? Clamp01(Dot(v, e) / len2) : 0.0f;
    return v - e * t;
  };
  Vec2 d0 = segment(v0, e0), d1 = segment(v1, e1), d2 = segment(v2, e2);
  float s = Cross(e0, e2) > 0 ? 1.0f : -1.0f;  // orientation, so either winding works
  float dist = std::min({Dot(d0, d0), Dot(d1, d1), Dot(d2, d2)});
  bool inside = s * Cross(v0, e0) >= 0 && s * Cross(v1, e1) >= 0 && s * Cross(v2, e2) >= 0;
  return inside ? -std::sqrt(dist) : std::sqrt(dist);
}

// Composites `c` over every pixel of the box [x0, x1] x [y0, y1] (grown by the feather) with
// the coverage given by a signed distance.
template <typename Sdf>
void Cover(PixelBuffer& buf, float x0, float y0, float x1, float y1, Color c, float feather,
           Sdf&& sdf) {
  if (!Valid(buf) || c.a <= 0) return;
  feather = std::max(feather, 0.01f);
  int i0 = std::max(0, static_cast<int>(std::floor(x0 - feather)));
  int j0 = std::max(0, static_cast<int>(std::floor(y0 - feather)));
  int i1 = std::min(buf.width, static_cast<int>(std::ceil(x1 + feather)));
  int j1 = std::min(buf.height, static_cast<int>(std::ceil(y1 + feather)));
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      float d = sdf(Vec2{i + 0.5f, j + 0.5f});
      float coverage = Clamp01(0.5f - d / feather);
      if (coverage > 0) Blend(buf, i, j, c, coverage);
    }
}

void Store(PixelBuffer& buf, int x, int y, Color c) {
  std::uint32_t v = Pack(c);
  buf.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(buf.width) +
           static_cast<std::size_t>(x)] = v;
}

}  // namespace

std::uint32_t Pack(Color c) {
  const std::uint8_t bytes[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  std::uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

Color Unpack(std::uint32_t pixel) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &pixel, 4);
  return Color::FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void Clear(PixelBuffer& buf, Color c) {
  if (!Valid(buf)) return;
  std::fill(buf.rgba.begin(), buf.rgba.end(), Pack(c));
}

void Blend(PixelBuffer& buf, int x, int y, Color c, float coverage) {
  if (!Valid(buf) || x < 0 || y < 0 || x >= buf.width || y >= buf.height) return;
  float sa = Clamp01(c.a) * Clamp01(coverage);
  if (sa <= 0) return;
  std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(buf.width) +
                      static_cast<std::size_t>(x);
  Color d = Unpack(buf.rgba[index]);
  float da = d.a * (1 - sa);
  float a = sa + da;
  Color out{(c.r * sa + d.r * da) / a, (c.g * sa + d.g * da) / a, (c.b * sa + d.b * da) / a, a};
  buf.rgba[index] = Pack(out);
}

void FillCircle(PixelBuffer& buf, Vec2 center, float radius, Color c, float feather) {
  FillEllipse(buf, center, {radius, radius}, c, feather);
}

void FillEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, Color c, float feather) {
  Cover(buf, center.x - radii.x, center.y - radii.y, center.x + radii.x, center.y + radii.y, c,
        feather, [&](Vec2 p) { return EllipseDistance(p - center, radii); });
}

void StrokeEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, float thickness, Color c,
                   float feather) {
  float h = thickness * 0.5f;
  Cover(buf, center.x - radii.x - h, center.y - radii.y - h, center.x + radii.x + h,
        center.y + radii.y + h, c, feather,
        [&](Vec2 p) { return std::fabs(EllipseDistance(p - center, radii)) - h; });
}

void FillRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, Color c, float feather) {
  Vec2 half = size * 0.5f, center = min + half;
  radius = Clamp(radius, 0.0f, std::min(half.x, half.y));
  Cover(buf, min.x, min.y, min.x + size.x, min.y + size.y, c, feather,
        [&](Vec2 p) { return RoundedRectDistance(p, center, half, radius); });
}

void StrokeRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, float thickness,
                       Color c, float feather) {
  Vec2 half = size * 0.5f, center = min + half;
  radius = Clamp(radius, 0.0f, std::min(half.x, half.y));
  float h = thickness * 0.5f;
  Cover(buf, min.x - h, min.y - h, min.x + size.x + h, min.y + size.y + h, c, feather,
        [&](Vec2 p) { return std::fabs(RoundedRectDistance(p, center, half, radius)) - h; });
}

void FillTriangle(PixelBuffer& buf, Vec2 a, Vec2 b, Vec2 c, Color color, float feather) {
  Cover(buf, std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
        std::max({a.y, b.y, c.y}), color, feather,
        [&](Vec2 p) { return TriangleDistance(p, a, b, c); });
}

void LinearGradient(PixelBuffer& buf, Vec2 from, Vec2 to, Color a, Color b) {
  if (!Valid(buf)) return;
  Vec2 axis = to - from;
  float len2 = Dot(axis, axis);
  for (int j = 0; j < buf.height; ++j)
    for (int i = 0; i < buf.width; ++i) {
      float t = len2 > 1e-9f ? Dot(Vec2{i + 0.5f, j + 0.5f} - from, axis) / len2 : 0.0f;
      Blend(buf, i, j, Mix(a, b, t));
    }
}

void RadialGradient(PixelBuffer& buf, Vec2 center, float radius, Color inner, Color outer) {
  if (!Valid(buf)) return;
  for (int j = 0; j < buf.height; ++j)
    for (int i = 0; i < buf.width; ++i) {
      float d = (Vec2{i + 0.5f, j + 0.5f} - center).Length();
      Blend(buf, i, j, Mix(inner, outer, radius > 1e-6f ? d / radius : 1.0f));
    }
}

void MaskEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, float feather) {
  if (!Valid(buf)) return;
  feather = std::max(feather, 0.01f);
  for (int j = 0; j < buf.height; ++j)
    for (int i = 0; i < buf.width; ++i) {
      float coverage =
          Clamp01(0.5f - EllipseDistance(Vec2{i + 0.5f, j + 0.5f} - center, radii) / feather);
      if (coverage >= 1) continue;
      Color p = Unpack(buf.rgba[static_cast<std::size_t>(j) * static_cast<std::size_t>(buf.width) +
                                static_cast<std::size_t>(i)]);
      p.a *= coverage;
      Store(buf, i, j, p);
    }
}

Sprite CircleSprite(std::string name, int diameter, Color c, float pixelsPerUnit) {
  auto s = std::make_shared<SpriteData>();
  s->name = std::move(name);
  s->width = s->height = std::max(diameter, 1);
  s->pixelsPerUnit = pixelsPerUnit;
  s->paint = [c](PixelBuffer& buf) {
    float r = buf.width * 0.5f;
    FillCircle(buf, {r, r}, r - 0.5f, c);
  };
  return s;
}

Sprite RoundedRectSprite(std::string name, int width, int height, float radius, Color c,
                         float pixelsPerUnit) {
  auto s = std::make_shared<SpriteData>();
  s->name = std::move(name);
  s->width = std::max(width, 1);
  s->height = std::max(height, 1);
  s->pixelsPerUnit = pixelsPerUnit;
  s->paint = [c, radius](PixelBuffer& buf) {
    FillRoundedRect(buf, {0.5f, 0.5f}, {buf.width - 1.0f, buf.height - 1.0f}, radius, c);
  };
  return s;
}

}  // namespace engine::Paint
