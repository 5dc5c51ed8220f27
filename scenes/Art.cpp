#include "scenes/Art.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace deepfin::art {
namespace {

using engine::Color;
using engine::PixelBuffer;

std::uint32_t Pack(Color c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(engine::Clamp01(v) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color Unpack(std::uint32_t p) {
  return {(p & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, ((p >> 16) & 255) / 255.0f,
          ((p >> 24) & 255) / 255.0f};
}

// Source-over blend of `c` with coverage `a` into pixel (x, y).
void Blend(PixelBuffer& img, int x, int y, Color c, float a) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
  auto& p = img.rgba[static_cast<std::size_t>(y * img.width + x)];
  Color d = Unpack(p);
  float sa = c.a * engine::Clamp01(a);
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  Color o{(c.r * sa + d.r * d.a * (1 - sa)) / oa, (c.g * sa + d.g * d.a * (1 - sa)) / oa,
          (c.b * sa + d.b * d.a * (1 - sa)) / oa, oa};
  p = Pack(o);
}

void Prepare(PixelBuffer& img, int w, int h) {
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<std::size_t>(w * h), 0);
}

// Ellipse centred at (cx, cy) with radii (rx, ry) in pixels, antialiased over one pixel.
void Ellipse(PixelBuffer& img, float cx, float cy, float rx, float ry, Color c) {
  int x0 = static_cast<int>(cx - rx - 2), x1 = static_cast<int>(cx + rx + 2);
  int y0 = static_cast<int>(cy - ry - 2), y1 = static_cast<int>(cy + ry + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      float edge = (1 - d) * std::min(rx, ry);  // pixels inside the rim
      Blend(img, x, y, c, edge + 0.5f);
    }
}

void Rect(PixelBuffer& img, float x0, float y0, float x1, float y1, float radius, Color c) {
  for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float qx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.0f);
      float qy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.0f);
      float outside = std::sqrt(qx * qx + qy * qy) - radius;
      Blend(img, x, y, c, 0.5f - outside);
    }
}

engine::Sprite Make(const char* name, int w, int h, float ppu,
                    std::function<void(PixelBuffer&)> paint) {
  auto s = std::make_shared<engine::SpriteData>();
  s->name = name;
  s->width = w;
  s->height = h;
  s->pixelsPerUnit = ppu;
  s->paint = std::move(paint);
  return s;
}

}  // namespace

engine::Sprite Disc() {
  static engine::Sprite s = Make("disc", 64, 64, 64, [](PixelBuffer& img) {
    Prepare(img, 64, 64);
    Ellipse(img, 32, 32, 31, 31, {1, 1, 1, 1});
  });
  return s;
}

engine::Sprite Ring() {
  static engine::Sprite s = Make("ring", 128, 128, 128, [](PixelBuffer& img) {
    Prepare(img, 128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
        float a = std::min(d - 52, 62 - d) + 0.5f;
        Blend(img, x, y, {1, 1, 1, 1}, a);
      }
  });
  return s;
}

engine::Sprite Square() {
  static engine::Sprite s = Make("square", 8, 8, 8, [](PixelBuffer& img) {
    Prepare(img, 8, 8);
    for (auto& p : img.rgba) p = 0xffffffffu;
  });
  return s;
}

engine::Sprite RoundedRect(int width, int height) {
  static std::map<std::pair<int, int>, engine::Sprite> made;
  engine::Sprite& s = made[{width, height}];
  if (!s) {
    // Twice the canvas size, so it stays crisp on large windows.
    const int w = width * 2, h = height * 2;
    const float r = std::min(28.0f, h * 0.3f);
    s = Make("rounded", w, h, 64, [w, h, r](PixelBuffer& img) {
      Prepare(img, w, h);
      Rect(img, 0, 0, static_cast<float>(w), static_cast<float>(h), r, {1, 1, 1, 1});
    });
  }
  return s;
}

engine::Sprite Coin() {
  static engine::Sprite s = Make("coin", 48, 48, 96, [](PixelBuffer& img) {
    Prepare(img, 48, 48);
    Ellipse(img, 24, 24, 22, 22, Color::FromRgba8(186, 120, 20));
    Ellipse(img, 24, 24, 18, 18, Color::FromRgba8(255, 200, 40));
    Ellipse(img, 24, 25, 11, 13, Color::FromRgba8(240, 170, 30));
    Ellipse(img, 18, 16, 5, 3, Color::FromRgba8(255, 250, 210, 220));
  });
  return s;
}

engine::Sprite Gem() {
  static engine::Sprite s = Make("gem", 48, 48, 80, [](PixelBuffer& img) {
    Prepare(img, 48, 48);
    // A diamond: coverage from the distance to its four edges.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        float dx = std::fabs(x + 0.5f - 24), dy = y + 0.5f - 26;
        float inside = dy < 0 ? (14 - dx) - (-dy) * 0.55f : (20 - dx) - dy * 1.0f;
        inside = std::min(inside, 22 - std::fabs(dy));
        Color c = dy < -4 ? Color::FromRgba8(150, 255, 250) : Color::FromRgba8(40, 200, 230);
        if (dx < 6 && dy > -4) c = Color::FromRgba8(90, 230, 245);
        Blend(img, x, y, c, inside + 0.5f);
      }
  });
  return s;
}

engine::Sprite Meat() {
  static engine::Sprite s = Make("meat", 64, 48, 96, [](PixelBuffer& img) {
    Prepare(img, 64, 48);
    Rect(img, 34, 20, 60, 28, 4, Color::FromRgba8(245, 240, 225));
    Ellipse(img, 58, 19, 5, 5, Color::FromRgba8(245, 240, 225));
    Ellipse(img, 58, 29, 5, 5, Color::FromRgba8(245, 240, 225));
    Ellipse(img, 24, 24, 20, 16, Color::FromRgba8(170, 50, 40));
    Ellipse(img, 22, 22, 15, 11, Color::FromRgba8(215, 85, 70));
    Ellipse(img, 16, 17, 5, 3, Color::FromRgba8(255, 170, 150, 200));
  });
  return s;
}

engine::Sprite Bones() {
  static engine::Sprite s = Make("bones", 96, 48, 64, [](PixelBuffer& img) {
    Prepare(img, 96, 48);
    Color bone = Color::FromRgba8(235, 235, 225, 230);
    Rect(img, 14, 22, 80, 26, 2, bone);
    for (int i = 0; i < 5; ++i) {
      float x = 28 + i * 10.0f;
      Rect(img, x, 10, x + 3, 38, 1.5f, bone);
    }
    Ellipse(img, 82, 24, 11, 12, bone);
    Ellipse(img, 85, 21, 3, 3, Color::FromRgba8(40, 40, 50));
    // Tail.
    for (int y = 8; y < 40; ++y)
      for (int x = 2; x < 16; ++x) {
        float t = (16 - x) / 14.0f;
        float half = 4 + t * 12;
        Blend(img, x, y, bone, half - std::fabs(y + 0.5f - 24) + 0.5f);
      }
  });
  return s;
}

engine::Sprite SeaBackground() {
  static engine::Sprite s = Make("sea", 512, 288, 4, [](PixelBuffer& img) {
    Prepare(img, 512, 288);
    const Color top = Color::FromRgba8(38, 150, 205), bottom = Color::FromRgba8(8, 40, 90);
    for (int y = 0; y < 288; ++y) {
      float t = y / 287.0f;
      Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
              top.b + (bottom.b - top.b) * t, 1};
      for (int x = 0; x < 512; ++x) {
        // Light rays slanting down from the surface.
        float ray = std::sin((x + y * 0.35f) * 0.045f) * std::sin((x - y * 0.2f) * 0.013f);
        float light = std::max(0.0f, ray) * (1 - t) * 0.12f;
        // Gentle caustic ripples.
        float ripple = std::sin(x * 0.11f + std::sin(y * 0.07f) * 3) * 0.015f * (1 - t);
        Color p{c.r + light + ripple, c.g + light + ripple, c.b + light * 0.8f + ripple, 1};
        img.rgba[static_cast<std::size_t>(y * 512 + x)] = Pack(p);
      }
    }
  });
  return s;
}

engine::Sprite SeaFloor() {
  static engine::Sprite s = Make("seafloor", 512, 96, 16, [](PixelBuffer& img) {
    Prepare(img, 512, 96);
    // Sand dunes along the bottom.
    for (int x = 0; x < 512; ++x) {
      // Whole periods across the strip, so strips tile without a seam.
      const float k = 2 * engine::kPi / 512;
      float h = 18 + std::sin(x * k * 2) * 7 + std::sin(x * k * 5 + 1) * 3;
      for (int y = 95; y > 95 - h - 2; --y) {
        float inside = h - (95 - y);
        float shade = 0.85f + 0.15f * std::sin(x * k * 24 + y * 0.5f);
        Color sand{0.80f * shade, 0.70f * shade, 0.48f * shade, 1};
        Blend(img, x, y, sand, inside + 0.5f);
      }
    }
    // Weeds.
    for (int k = 0; k < 26; ++k) {
      float baseX = 9.0f + k * 19.3f + std::sin(k * 7.1f) * 6;
      float height = 30 + std::fmod(k * 37.0f, 45.0f);
      Color weed = k % 3 ? Color::FromRgba8(30, 120, 70, 235) : Color::FromRgba8(60, 150, 60, 235);
      for (int i = 0; i < static_cast<int>(height); ++i) {
        float y = 80 - static_cast<float>(i);
        float x = baseX + std::sin(i * 0.15f + k) * 3.5f;
        float w = 2.6f * (1 - i / height) + 0.8f;
        for (int dx = -3; dx <= 3; ++dx)
          Blend(img, static_cast<int>(x) + dx, static_cast<int>(y), weed,
                w - std::fabs(dx + 0.5f) + 0.5f);
      }
    }
    // Rocks.
    for (int k = 0; k < 7; ++k) {
      float cx = 30 + k * 75.0f + std::sin(k * 3.3f) * 20;
      float r = 10 + std::fmod(k * 13.0f, 12.0f);
      Ellipse(img, cx, 90, r * 1.6f, r, Color::FromRgba8(70, 80, 95));
      Ellipse(img, cx - r * 0.4f, 87 - r * 0.3f, r * 0.7f, r * 0.35f,
              Color::FromRgba8(105, 115, 130, 200));
    }
  });
  return s;
}

}  // namespace deepfin::art
