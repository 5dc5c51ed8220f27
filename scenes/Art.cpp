#include "scenes/Art.h"

#include "engine/core/EngineStatic.h"
#include "engine/render/Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace deepfin::art {
namespace {

using engine::Color;
using engine::PixelBuffer;
using engine::Vec2;
using engine::Paint::Blend;
using engine::Paint::MakeSprite;
using engine::Paint::Pack;
using engine::Paint::Unpack;

// The art's own ellipse: its rim antialiased over one pixel of the smaller radius, so flat
// ellipses have a softer rim at their ends. Pixels, negative inside.
float SoftEllipseDistance(Vec2 p, float cx, float cy, float rx, float ry) {
  const float dx = (p.x - cx) / rx, dy = (p.y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
}

// Ellipse centred at (cx, cy) with radii (rx, ry) in pixels.
void Ellipse(PixelBuffer& img, float cx, float cy, float rx, float ry, Color c) {
  engine::Paint::FillShape(img, {cx - rx - 1, cy - ry - 1}, {cx + rx + 1, cy + ry + 1}, c, 1,
                           [=](Vec2 p) { return SoftEllipseDistance(p, cx, cy, rx, ry); });
}

// The box [x0, x1] x [y0, y1] with corners rounded by `radius`, pixels. Unlike the painter's
// rounded box, the radius is not held to half the smaller side and nothing is drawn outside the
// box: the panels and buttons of every size were drawn so.
void Rect(PixelBuffer& img, float x0, float y0, float x1, float y1, float radius, Color c) {
  for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float qx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.0f);
      const float qy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.0f);
      Blend(img, x, y, c, 0.5f - (std::sqrt(qx * qx + qy * qy) - radius));
    }
}

// A tapered stroke with round ends from (ax, ay), radius ra, to (bx, by), radius rb; pixels.
void DecorSegment(PixelBuffer& img, float ax, float ay, float bx, float by, float ra, float rb,
                  Color c) {
  engine::Paint::StrokeTapered(img, {ax, ay}, {bx, by}, ra, rb, c);
}

// A leaf blade from its base (ax, ay) to its tip (bx, by), `width` pixels across at its widest,
// which is a third of the way up.
void DecorLeaf(PixelBuffer& img, float ax, float ay, float bx, float by, float width, Color c) {
  const float half = width * 0.5f;
  const float dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
  if (len <= 0) return;
  engine::Paint::FillShape(img, {std::min(ax, bx) - half - 1, std::min(ay, by) - half - 1},
                           {std::max(ax, bx) + half + 1, std::max(ay, by) + half + 1}, c, 1,
                           [=](Vec2 p) {
                             const float px = p.x - ax, py = p.y - ay;
                             const float t = (px * dx + py * dy) / (len * len);
                             if (t < 0 || t > 1)
                               return 1.0f;  // beyond the base or the tip: not covered
                             const float across = std::fabs(px * dy - py * dx) / len;
                             return across - half * std::sin(engine::kPi * std::pow(t, 0.63f));
                           });
}

// Clears an ellipse out of what is painted (the opening under an arch).
void DecorErase(PixelBuffer& img, float cx, float cy, float rx, float ry) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float inside =
          engine::Clamp01(0.5f - SoftEllipseDistance({x + 0.5f, y + 0.5f}, cx, cy, rx, ry));
      if (inside <= 0) continue;
      auto& p = img.rgba[static_cast<std::size_t>(y * img.width + x)];
      Color c = Unpack(p);
      c.a *= 1 - inside;
      p = Pack(c);
    }
}

// Dissolves the lowest `rows` rows into the water, so a piece standing on nothing has no edge.
void DecorFoot(PixelBuffer& img, int rows) {
  for (int y = std::max(0, img.height - rows); y < img.height; ++y) {
    const float v = (img.height - 0.5f - y) / rows;
    for (int x = 0; x < img.width; ++x) {
      auto& p = img.rgba[static_cast<std::size_t>(y * img.width + x)];
      if (!p) continue;
      Color c = Unpack(p);
      c.a *= v * v * (3 - 2 * v);
      p = Pack(c);
    }
  }
}

// A colour as seen from `d` away: mixed into the deep water's blue.
Color DecorTone(Color c, DecorDistance d) {
  const float haze = d == DecorDistance::Far ? 0.72f : d == DecorDistance::Middle ? 0.5f : 0.34f;
  const Color water = Color::FromRgba8(10, 46, 86);
  return {c.r + (water.r - c.r) * haze, c.g + (water.g - c.g) * haze, c.b + (water.b - c.b) * haze,
          1};
}

// How opaque scenery at `d` is painted.
float DecorOpacity(DecorDistance d) {
  return d == DecorDistance::Far ? 0.42f : d == DecorDistance::Middle ? 0.6f : 0.72f;
}

// A branch of coral and its forks, from (x, y) towards `angle` radians (0 points right, y down).
void DecorCoralBranch(PixelBuffer& img, float x, float y, float angle, float len, float r,
                      int depth, Color c, Color tip) {
  const float ex = x + std::cos(angle) * len, ey = y + std::sin(angle) * len;
  DecorSegment(img, x, y, ex, ey, r, r * 0.75f, c);
  if (depth <= 0) {
    Ellipse(img, ex, ey, r * 1.1f, r * 1.1f, tip);
    return;
  }
  const float spread = 0.42f + 0.05f * depth;
  DecorCoralBranch(img, ex, ey, angle - spread, len * 0.74f, r * 0.72f, depth - 1, c, tip);
  DecorCoralBranch(img, ex, ey, angle + spread * 0.8f, len * 0.68f, r * 0.72f, depth - 1, c, tip);
}

}  // namespace

engine::Sprite Disc() {
  static const engine::Sprite s = MakeSprite("disc", 64, 64, 64, [](PixelBuffer& img) {
    Ellipse(img, 32, 32, 31, 31, {1, 1, 1, 1});
  });
  return s;
}

engine::Sprite PlayIcon() {
  static const engine::Sprite s = MakeSprite("play", 48, 48, 96, [](PixelBuffer& img) {
    engine::Paint::FillCircle(img, {24, 24}, 23, Color::FromRgba8(30, 30, 50, 230));
    engine::Paint::FillTriangle(img, {18, 13}, {18, 35}, {36, 24}, {1, 1, 1, 1});
  });
  return s;
}

engine::Sprite Ring() {
  static const engine::Sprite s = MakeSprite("ring", 128, 128, 128, [](PixelBuffer& img) {
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
        float a = std::min(d - 52, 62 - d) + 0.5f;
        Blend(img, x, y, {1, 1, 1, 1}, a);
      }
  });
  return s;
}

engine::Sprite SoftRing() {
  static const engine::Sprite s = MakeSprite("softring", 128, 128, 128, [](PixelBuffer& img) {
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        // Distance from the ring's middle line in ring half-widths; a smooth bell across it.
        const float d = std::fabs(std::hypot(x + 0.5f - 64, y + 0.5f - 64) - 50) / 12;
        if (d >= 1) continue;
        const float v = 1 - d;
        Blend(img, x, y, {1, 1, 1, 1}, v * v * (3 - 2 * v));
      }
  });
  return s;
}

engine::Sprite Chevron() {
  static const engine::Sprite s = MakeSprite("chevron", 64, 40, 128, [](PixelBuffer& img) {
    DecorSegment(img, 10, 10, 32, 30, 5, 5, {1, 1, 1, 1});
    DecorSegment(img, 54, 10, 32, 30, 5, 5, {1, 1, 1, 1});
  });
  return s;
}

engine::Sprite Square() {
  static const engine::Sprite s = MakeSprite("square", 8, 8, 8, [](PixelBuffer& img) {
    for (auto& p : img.rgba) p = 0xffffffffu;
  });
  return s;
}

engine::Sprite RoundedRect(int width, int height) {
  static const engine::EngineStatic<std::map<std::pair<int, int>, engine::Sprite>> made;
  engine::Sprite& s = made[std::pair{width, height}];
  if (!s) {
    // Twice the canvas size, so it stays crisp on large windows.
    const int w = width * 2, h = height * 2;
    const float r = std::min(28.0f, h * 0.3f);
    s = MakeSprite("rounded", w, h, 64, [w, h, r](PixelBuffer& img) {
      Rect(img, 0, 0, static_cast<float>(w), static_cast<float>(h), r, {1, 1, 1, 1});
    });
  }
  return s;
}

engine::Sprite Coin() {
  static const engine::Sprite s = MakeSprite("coin", 48, 48, 96, [](PixelBuffer& img) {
    Ellipse(img, 24, 24, 22, 22, Color::FromRgba8(186, 120, 20));
    Ellipse(img, 24, 24, 18, 18, Color::FromRgba8(255, 200, 40));
    Ellipse(img, 24, 25, 11, 13, Color::FromRgba8(240, 170, 30));
    Ellipse(img, 18, 16, 5, 3, Color::FromRgba8(255, 250, 210, 220));
  });
  return s;
}

engine::Sprite Gem() {
  static const engine::Sprite s = MakeSprite("gem", 48, 48, 80, [](PixelBuffer& img) {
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
  static const engine::Sprite s = MakeSprite("meat", 64, 48, 96, [](PixelBuffer& img) {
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
  static const engine::Sprite s = MakeSprite("bones", 96, 48, 64, [](PixelBuffer& img) {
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
  static const engine::Sprite s = MakeSprite("sea", 512, 288, 4, [](PixelBuffer& img) {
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
  static const engine::Sprite s = MakeSprite("seafloor", 512, 96, 16, [](PixelBuffer& img) {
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
    // Weeds: tapered strokes, smooth at any size. Each is drawn a strip's width either way too,
    // so one leaning over an end shows on the next strip (and on the scrolling menu floor).
    for (int k = 0; k < 26; ++k) {
      const float baseX = 9.0f + k * 19.3f + std::sin(k * 7.1f) * 6;
      const float height = 30 + std::fmod(k * 37.0f, 45.0f);
      const Color weed =
          k % 3 ? Color::FromRgba8(30, 120, 70, 235) : Color::FromRgba8(60, 150, 60, 235);
      for (float shift : {-512.0f, 0.0f, 512.0f}) {
        float px = baseX + shift + std::sin(static_cast<float>(k)) * 3.5f, py = 80;
        for (int i = 6; i <= static_cast<int>(height); i += 6) {
          const float x = baseX + shift + std::sin(i * 0.15f + k) * 3.5f;
          const float y = 80 - static_cast<float>(i);
          const float r0 = 2.6f * (1 - (i - 6) / height) + 0.8f,
                      r1 = 2.6f * (1 - i / height) + 0.8f;
          DecorSegment(img, px, py, x, y, r0, r1, weed);
          px = x;
          py = y;
        }
      }
    }
    // Rocks, also wrapped round the strip's ends.
    for (int k = 0; k < 7; ++k) {
      const float cx = 30 + k * 75.0f + std::sin(k * 3.3f) * 20;
      const float r = 10 + std::fmod(k * 13.0f, 12.0f);
      for (float shift : {-512.0f, 0.0f, 512.0f}) {
        Ellipse(img, cx + shift, 90, r * 1.6f, r, Color::FromRgba8(70, 80, 95));
        Ellipse(img, cx + shift - r * 0.4f, 87 - r * 0.3f, r * 0.7f, r * 0.35f,
                Color::FromRgba8(105, 115, 130, 200));
      }
    }
  });
  return s;
}

namespace {

// One sprite per key, made on first use and shared.
engine::Sprite DecorCached(int key, const char* name, int w, int h, float ppu, engine::Vec2 pivot,
                           std::function<void(PixelBuffer&)> paint) {
  static const engine::EngineStatic<std::map<std::pair<std::string, int>, engine::Sprite>> made;
  engine::Sprite& s = made[std::pair<std::string, int>{name, key}];
  if (!s)
    s = MakeSprite(std::string(name) + std::to_string(key), w, h, ppu, std::move(paint), pivot);
  return s;
}

}  // namespace

engine::Sprite DecorKelp(int variant, DecorDistance distance) {
  const int key = variant * 4 + static_cast<int>(distance);
  return DecorCached(key, "kelp", 40, 640, 32, {0.5f, 0}, [variant, distance](PixelBuffer& img) {
    constexpr int w = 40, h = 640;
    const Color stalk = DecorTone(Color::FromRgba8(30, 92, 74), distance);
    const Color leaf = DecorTone(Color::FromRgba8(38, 110, 80), distance);
    const Color rib = DecorTone(Color::FromRgba8(60, 138, 96), distance);
    const int shape = variant % 3;
    const float phase = shape * 2.1f;
    const float top = 14.0f + shape * 46;
    // The stalk sways more the higher it grows.
    auto sway = [&](float y) {
      const float up = (h - y) / h;
      return w * 0.5f + std::sin((h - y) * 0.0105f + phase) * 4.5f * up;
    };
    for (float y = h - 2; y > top; y -= 6) {
      const float ny = std::max(top, y - 6);
      const float up = (h - y) / h;
      DecorSegment(img, sway(y), y, sway(ny), ny, 3.2f - 1.9f * up, 3.2f - 1.9f * up, stalk);
    }
    // Blades on alternate sides, smaller towards the top, each with a float at its base.
    const float step = 34 + shape * 5;
    int side = shape % 2 ? 1 : -1;
    for (float y = h - 44; y > top + 16; y -= step, side = -side) {
      const float up = (h - y) / (h - top);
      const float len = 22 * (1 - 0.45f * up);
      const float bx = sway(y);
      const float tx = bx + side * len * 0.72f, ty = y - len * 0.74f;
      DecorLeaf(img, bx, y, tx, ty, 9.5f * (1 - 0.35f * up), leaf);
      DecorSegment(img, bx + side * 3, y - 3, bx + (tx - bx) * 0.7f, y + (ty - y) * 0.7f, 0.9f,
                   0.5f, rib);
      Ellipse(img, bx + side * 2.5f, y - 1, 3.2f, 3.2f, rib);
    }
    DecorLeaf(img, sway(top + 4), top + 14, sway(top) + 4, top - 12, 11, leaf);
    // Far kelp fades upwards into the lighter water.
    const float o = DecorOpacity(distance);
    engine::Paint::FadeRows(img, o * 0.55f, o);
    // Rooted out of sight: the foot fades into the deep.
    DecorFoot(img, 120);
    if (variant >= 3) engine::Paint::MirrorX(img);
  });
}

engine::Sprite DecorReef(int variant) {
  return DecorCached(variant, "reef", 192, 128, 16, {0.5f, 0}, [variant](PixelBuffer& img) {
    constexpr int h = 128;
    const DecorDistance far = DecorDistance::Far;
    const Color rock = DecorTone(Color::FromRgba8(54, 70, 100), far);
    const Color lit = DecorTone(Color::FromRgba8(78, 98, 128), far);
    const Color coral = DecorTone(Color::FromRgba8(120, 80, 120), far);
    const Color coralTip = DecorTone(Color::FromRgba8(150, 104, 140), far);
    if (variant % 3 == 0) {
      // An arch of rock.
      Ellipse(img, 96, h - 22.0f, 84, 92, rock);
      Ellipse(img, 76, h - 88.0f, 46, 20, lit);
      DecorErase(img, 98, h - 12.0f, 44, 62);
    } else if (variant % 3 == 1) {
      // Boulders under a coral fan.
      DecorCoralBranch(img, 112, h - 40.0f, -engine::kPi / 2, 30, 6, 3, coral, coralTip);
      for (auto [x, r] :
           {std::pair{60.0f, 30.0f}, std::pair{112.0f, 24.0f}, std::pair{150.0f, 20.0f}}) {
        Ellipse(img, x, h - r * 0.9f, r * 1.4f, r, rock);
        Ellipse(img, x - r * 0.4f, h - r * 1.45f, r * 0.75f, r * 0.3f, lit);
      }
    } else {
      // A rock stack with tube sponges.
      Ellipse(img, 86, h - 30.0f, 56, 40, rock);
      Ellipse(img, 92, h - 78.0f, 34, 26, rock);
      Ellipse(img, 82, h - 92.0f, 20, 9, lit);
      for (auto [x, tall] :
           {std::pair{132.0f, 58.0f}, std::pair{146.0f, 74.0f}, std::pair{160.0f, 46.0f}}) {
        DecorSegment(img, x, h - 20.0f, x, h - 20 - tall, 6, 6.5f, coral);
        Ellipse(img, x, h - 20 - tall, 4, 2.5f, rock);
      }
    }
    engine::Paint::FadeRows(img, DecorOpacity(far) * 0.8f, DecorOpacity(far));
    DecorFoot(img, 40);
    if (variant >= 3) engine::Paint::MirrorX(img);
  });
}

engine::Sprite DecorPlant(int variant, DecorDistance distance) {
  const int key = variant * 4 + static_cast<int>(distance);
  return DecorCached(key, "plant", 128, 160, 32, {0.5f, 0}, [variant, distance](PixelBuffer& img) {
    constexpr int w = 128, h = 160;
    auto tone = [distance](int r, int g, int b) {
      return DecorTone(Color::FromRgba8(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                        static_cast<std::uint8_t>(b)),
                       distance);
    };
    if (variant % 3 == 0) {
      // Seaweed: blades fanning out of one root, waving.
      for (int i = 0; i < 7; ++i) {
        const Color c = i % 2 ? tone(40, 112, 84) : tone(58, 130, 92);
        const float rootX = w * 0.5f + (i - 3) * 5.0f, lean = (i - 3) * 0.22f;
        const float tall = 86 + std::fmod(i * 37.0f, 64.0f);
        float px = rootX, py = h - 2.0f;
        for (int s = 1; s <= 16; ++s) {
          const float t = s / 16.0f;
          const float x = rootX + lean * t * 60 + std::sin(t * 5 + i * 1.7f) * 7 * t;
          const float y = h - 2 - tall * t;
          DecorSegment(img, px, py, x, y, 5.5f - 4 * (t - 1 / 16.0f), 5.5f - 4 * t, c);
          px = x;
          py = y;
        }
      }
    } else if (variant % 3 == 1) {
      // A branching coral.
      DecorCoralBranch(img, w * 0.5f, h - 2.0f, -engine::kPi / 2, 44, 8, 4, tone(150, 86, 112),
                       tone(190, 120, 140));
    } else {
      // A rock with tube sponges.
      const Color sponge = tone(168, 132, 78), dark = tone(70, 56, 44);
      for (auto [x, tall] :
           {std::pair{44.0f, 62.0f}, std::pair{64.0f, 88.0f}, std::pair{84.0f, 50.0f}}) {
        DecorSegment(img, x, h - 30.0f, x, h - 30 - tall, 8, 9, sponge);
        Ellipse(img, x, h - 30 - tall, 6, 3.5f, dark);
      }
      Ellipse(img, w * 0.5f, h - 18.0f, 58, 28, tone(60, 72, 96));
      Ellipse(img, w * 0.5f - 12, h - 32.0f, 34, 10, tone(86, 100, 124));
    }
    const float o = DecorOpacity(distance);
    engine::Paint::FadeRows(img, o * 0.85f, o);
    if (variant >= 3) engine::Paint::MirrorX(img);
  });
}

engine::Sprite LightShaft() {
  static const engine::Sprite s = MakeSprite(
      "lightshaft", 48, 256, 16,
      [](PixelBuffer& img) {
        constexpr int w = 48, h = 256;
        const Color light = Color::FromRgba8(215, 242, 255);
        for (int y = 0; y < h; ++y) {
          const float v = y / static_cast<float>(h - 1);
          // Slants to the right on the way down and widens a little.
          const float cx = 17 + v * 14, half = 7 + v * 4;
          const float strength = 0.16f * std::pow(1 - v, 1.7f) * std::min(1.0f, v * 12 + 0.2f);
          for (int x = 0; x < w; ++x) {
            const float across = std::fabs(x + 0.5f - cx) / half;
            const float edge = engine::Clamp01(1 - across);
            const float a = strength * edge * edge * (3 - 2 * edge);
            if (a <= 0.002f) continue;
            Color c = light;
            c.a = a;
            img.rgba[static_cast<std::size_t>(y * w + x)] = Pack(c);
          }
        }
      },
      {0.5f, 1});
  return s;
}

// ---- the arena's edges -------------------------------------------------------------------

namespace {

constexpr float kEdgePpu = 32;      // pixels per world unit of the edge pictures
constexpr float kFaceReach = 1.5f;  // how far a wall's rocks reach into the arena
// How far a corner piece reaches along each wall from the arena's corner.
constexpr float kCornerReach = 1.75f;

using engine::Paint::Mix;
using engine::Paint::Scaled;
using engine::Paint::Smooth;

// Draws of a small generator of its own, so the pictures never change with the game's seed.
struct EdgeDraws {
  std::uint32_t state;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

const Color kRockFace = Color::FromRgba8(74, 90, 114);
const Color kRockMid = Color::FromRgba8(40, 54, 78);
const Color kSandTop = Color::FromRgba8(150, 128, 88);  // the sand under the dunes' surface

// The rock of a wall by its depth behind the arena's edge line (world units): the face's
// colour at the line, darkening into DeepRock() before kWallDepth.
Color WallRock(float depth) {
  if (depth <= 0) return kRockFace;
  if (depth < 2) return Mix(kRockFace, kRockMid, Smooth(depth / 2));
  return Mix(kRockMid, DeepRock(), Smooth((depth - 2) / (kWallDepth - 2.5f)));
}

Color SandBed(float depth) {
  return Mix(kSandTop, DeepRock(), Smooth(depth / (kWallDepth - 0.5f)));
}

// How far a wall's face reaches into the arena at `u` along its tile (0 to 1, one period).
float FaceReach(float u) {
  const float k = 2 * engine::kPi;
  return 0.42f + 0.2f * std::sin(k * 2 * u + 1.3f) + 0.1f * std::sin(k * 5 * u + 0.4f) +
         0.05f * std::sin(k * 13 * u + 2.2f);
}

float DuneHeight(float u) {
  const float k = 2 * engine::kPi;
  return 0.6f + 0.28f * std::sin(k * 2 * u + 0.5f) + 0.14f * std::sin(k * 5 * u + 1.7f) +
         0.05f * std::sin(k * 11 * u);
}

// Calls `at(px)` for the pixel x of a shape at `px` and of its copies a period either way, so
// shapes near a tile's end show on the next tile's bleed too.
template <typename F>
void Wrapped(float px, F at) {
  const float period = kEdgeTile * kEdgePpu;
  for (float shift : {-period, 0.0f, period}) at(px + shift);
}

// The wall as its top, left and right tiles share it: columns run along the edge (column 0 at
// kEdgeBleed before the tile's start), rows from the arena's side (row 0, kFaceReach inside
// the arena) into the rock.
PixelBuffer PaintWall() {
  const int w = static_cast<int>((kEdgeTile + 2 * kEdgeBleed) * kEdgePpu);
  const int h = static_cast<int>((kFaceReach + kWallDepth) * kEdgePpu);
  PixelBuffer img;
  engine::Paint::Reset(img, w, h);
  const float line = kFaceReach * kEdgePpu;  // the edge line, in rows
  auto uOf = [](float px) { return (px / kEdgePpu - kEdgeBleed) / kEdgeTile; };
  // The face and the body: rock from the face's outline on.
  for (int x = 0; x < w; ++x) {
    const float reach = FaceReach(uOf(x + 0.5f)) * kEdgePpu;
    for (int y = 0; y < h; ++y) {
      const float depth = (y + 0.5f - line) / kEdgePpu;
      const float cover = y + 0.5f - (line - reach) + 0.5f;
      if (cover <= 0) continue;
      // A lighter rim where the rock meets the water.
      const float rim = depth < 0 ? 0.12f * (1 - Smooth((y + 0.5f - (line - reach)) / 5)) : 0;
      Blend(img, x, y, Scaled(WallRock(depth), 1 + rim), cover);
    }
  }
  EdgeDraws draws{0x3eef1u};
  // Boulders along the face, each a tone of its own that fades into the face's rock at the
  // edge line, so nothing of them shows where a tile meets a corner.
  for (int k = 0; k < 7; ++k) {
    const float cx = ((k + 0.5f + draws.Next(-0.3f, 0.3f)) / 7 * kEdgeTile + kEdgeBleed) * kEdgePpu;
    const float r = draws.Next(0.5f, 1.0f) * kEdgePpu;
    const float cy = line + 0.12f * kEdgePpu;
    const float tone = draws.Next(0.88f, 1.14f);
    Wrapped(cx, [&](float bx) {
      for (int y = static_cast<int>(cy - r - 2); y < static_cast<int>(line); ++y)
        for (int x = static_cast<int>(bx - r - 2); x <= static_cast<int>(bx + r + 2); ++x) {
          const float d = std::hypot(x + 0.5f - bx, y + 0.5f - cy);
          const float cover = r - d + 0.5f;
          if (cover <= 0) continue;
          const float depth = (y + 0.5f - line) / kEdgePpu;  // below 0: in the arena
          const float toFace = Smooth((depth + 0.35f) / 0.35f);
          // Lit from the arena's side.
          const float lit = 1 + 0.16f * Smooth((cy - (y + 0.5f)) / r - 0.2f);
          Blend(img, x, y, Mix(Scaled(kRockFace, tone * lit), kRockFace, toFace), cover);
        }
    });
  }
  // Stones set in the body: lumpy, lit from the arena's side, shaded away from it, parted by
  // darker cracks. They fade out near the tile's ends (wrapped across them, they would
  // otherwise be cut where a corner piece takes over).
  for (int k = 0; k < 16; ++k) {
    const float at = draws.Next(0, kEdgeTile);
    const float depth = draws.Next(0.5f, 4.6f);
    const float rx = draws.Next(0.6f, 1.6f) * kEdgePpu, ry = draws.Next(0.4f, 0.9f) * kEdgePpu;
    const float cy = line + depth * kEdgePpu;
    const float tone = draws.Next(0.9f, 1.18f);
    const float p1 = draws.Next(0, 6.28f), p2 = draws.Next(0, 6.28f);
    Wrapped((at + kEdgeBleed) * kEdgePpu, [&](float cx) {
      for (int y = static_cast<int>(cy - ry * 1.2f - 2); y <= static_cast<int>(cy + ry * 1.2f + 2);
           ++y)
        for (int x = static_cast<int>(cx - rx * 1.2f - 2);
             x <= static_cast<int>(cx + rx * 1.2f + 2); ++x) {
          const float along = std::fmod((x + 0.5f) / kEdgePpu - kEdgeBleed + kEdgeTile, kEdgeTile);
          const float nearEnd = std::min(along, kEdgeTile - along);
          const float fade = Smooth((nearEnd - kCornerReach) / 1.5f);
          if (fade <= 0) continue;
          const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
          const float angle = std::atan2(dy, dx);
          const float lump =
              1 + 0.12f * std::sin(3 * angle + p1) + 0.07f * std::sin(5 * angle + p2);
          const float inside = (lump - std::sqrt(dx * dx + dy * dy)) * ry;  // pixels
          if (inside <= -1.5f) continue;
          const float pixelDepth = (y + 0.5f - line) / kEdgePpu;
          const Color rock = WallRock(pixelDepth);
          Blend(img, x, y, Scaled(rock, 0.7f),
                engine::Clamp01(inside + 1.5f) * (1 - Smooth(inside / 2.5f)) * 0.4f * fade);
          // dy < 0 faces the arena (the top rows).
          const float shade = 1 + 0.16f * Smooth(-dy * 1.4f) - 0.12f * Smooth(dy * 1.4f);
          Blend(img, x, y, Scaled(rock, tone * shade), Smooth((inside - 1) / 4) * 0.85f * fade);
        }
    });
  }
  // Coral and sponges growing from the face into the water, away from the tile's ends.
  const Color coral = Color::FromRgba8(196, 98, 112), coralTip = Color::FromRgba8(236, 150, 150);
  const Color fan = Color::FromRgba8(214, 150, 72), fanTip = Color::FromRgba8(246, 200, 110);
  for (int k = 0; k < 3; ++k) {
    const float u = draws.Next(0.15f, 0.85f);
    const float x = (u * kEdgeTile + kEdgeBleed) * kEdgePpu;
    const float y = line - FaceReach(u) * kEdgePpu + 3;
    const bool pink = k % 2 == 0;
    DecorCoralBranch(img, x, y, -engine::kPi / 2 + draws.Next(-0.3f, 0.3f), 11, 2.6f, 3,
                     pink ? coral : fan, pink ? coralTip : fanTip);
  }
  return img;
}

// The wall picture turned for its side: `img` has the arena on its top rows.
void TurnWall(const PixelBuffer& wall, PixelBuffer& img, WallSide side) {
  const int w = wall.width, h = wall.height;
  if (side == WallSide::Top) {
    engine::Paint::Reset(img, w, h);
    for (int y = 0; y < h; ++y)
      std::copy_n(wall.rgba.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w, w,
                  img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * w);
    return;
  }
  // Standing up: the tile's columns run up the edge, its rows across it.
  engine::Paint::Reset(img, h, w);
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < h; ++x) {
      const int row = side == WallSide::Left ? h - 1 - x : x;
      img.rgba[static_cast<std::size_t>(y * h + x)] =
          wall.rgba[static_cast<std::size_t>(row * w + (w - 1 - y))];
    }
}

}  // namespace

Color DeepRock() {
  return Color::FromRgba8(9, 22, 42);
}

engine::Sprite ReefWall(WallSide side) {
  static const engine::EngineStatic<std::map<WallSide, engine::Sprite>> made;
  engine::Sprite& s = made[side];
  if (!s) {
    const int along = static_cast<int>((kEdgeTile + 2 * kEdgeBleed) * kEdgePpu);
    const int across = static_cast<int>((kFaceReach + kWallDepth) * kEdgePpu);
    const float lineFrom = kWallDepth / (kFaceReach + kWallDepth);  // of the size, from the rock
    const bool top = side == WallSide::Top;
    const char* name = top                      ? "reefwall_top"
                       : side == WallSide::Left ? "reefwall_left"
                                                : "reefwall_right";
    const Vec2 pivot = top                      ? Vec2{0.5f, 1 - lineFrom}
                       : side == WallSide::Left ? Vec2{lineFrom, 0.5f}
                                                : Vec2{1 - lineFrom, 0.5f};
    s = MakeSprite(
        name, top ? along : across, top ? across : along, kEdgePpu,
        [side](PixelBuffer& img) { TurnWall(PaintWall(), img, side); }, pivot);
  }
  return s;
}

engine::Sprite ReefCorner(bool right) {
  static const engine::EngineStatic<std::array<engine::Sprite, 2>> made;
  engine::Sprite& s = made[right ? 1 : 0];
  if (!s) {
    const float size = kCornerReach + kWallDepth + kEdgeBleed;
    const int n = static_cast<int>(size * kEdgePpu);
    const float pivot = kCornerReach / size;
    auto paint = [n, right](PixelBuffer& img) {
      const float r = kCornerReach - 0.1f;  // the corner boulder's radius
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          // From the arena's corner: outwards past the side wall (dx) and the top wall (dy);
          // below 0, into the arena.
          const float dx = (right ? x + 0.5f : n - x - 0.5f) / kEdgePpu - kCornerReach;
          const float dy = (n - y - 0.5f) / kEdgePpu - kCornerReach;
          Color c;
          float cover = 1;
          if (dx >= 0 && dy >= 0) {
            c = WallRock(std::hypot(dx, dy));
          } else if (dx >= 0 || dy >= 0) {
            c = WallRock(std::max(dx, dy));  // a wall's body, as its tile has it there
          } else {
            // A boulder in the arena's corner over both walls' faces, lit from the water and
            // one with the rock at the edge lines.
            const float reach = std::hypot(dx, dy);
            cover = (r - reach) * kEdgePpu + 0.5f;
            if (cover <= 0) continue;
            const float lit = 1 + 0.14f * Smooth(reach / r - 0.3f);
            const float toRock = Smooth(1 + std::max(dx, dy) / 0.35f);
            c = Mix(Scaled(kRockFace, lit), kRockFace, toRock);
          }
          Blend(img, x, y, c, cover);
        }
    };
    s = MakeSprite(right ? "reefcorner_right" : "reefcorner_left", n, n, kEdgePpu, std::move(paint),
                   {right ? pivot : 1 - pivot, pivot});
  }
  return s;
}

engine::Sprite FloorTop() {
  constexpr float kAbove = 3.5f, kBelow = 0.5f;  // world units over and under the edge line
  static const engine::Sprite s = [] {
    const int w = static_cast<int>((kEdgeTile + 2 * kEdgeBleed) * kEdgePpu);
    const int h = static_cast<int>((kAbove + kBelow) * kEdgePpu);
    auto paint = [w, h](PixelBuffer& img) {
      auto uOf = [](float px) { return (px / kEdgePpu - kEdgeBleed) / kEdgeTile; };
      auto heightOf = [](float row) { return kAbove - row / kEdgePpu; };  // above the line
      const Color surface = Color::FromRgba8(206, 182, 128);
      // Dunes: sand whose ripples fade as it deepens into the bed's colour at the line.
      for (int x = 0; x < w; ++x) {
        const float u = uOf(x + 0.5f);
        const float top = DuneHeight(u);
        for (int y = 0; y < h; ++y) {
          const float above = heightOf(y + 0.5f);
          const float cover = (top - above) * kEdgePpu + 0.5f;
          if (cover <= 0) continue;
          const float down = Smooth(top > 0 ? (top - above) / top : 1);
          const float ripple =
              1 -
              0.07f * (1 - down) * (0.5f + 0.5f * std::sin(2 * engine::kPi * 40 * u + above * 9));
          Blend(img, x, y, Mix(Scaled(surface, ripple), kSandTop, down), cover);
        }
      }
      EdgeDraws draws{0x5a4d1u};
      // Weeds rooted in the sand: tapered strokes that sway, smooth at any size.
      for (int k = 0; k < 14; ++k) {
        const float u = (k + draws.Next(0.1f, 0.9f)) / 14;
        // Each weed stays inside the picture, so none is cut off at its top.
        const float tall =
            std::min(draws.Next(1.1f, 3.0f), kAbove - DuneHeight(u) - 0.25f) * kEdgePpu;
        const float lean = draws.Next(-0.35f, 0.35f), phase = draws.Next(0, 6.28f);
        const float width = draws.Next(2.2f, 3.4f);
        const Color c = k % 3 ? Color::FromRgba8(34, 122, 76) : Color::FromRgba8(66, 148, 64);
        const float rootY = (kAbove - DuneHeight(u) + 0.08f) * kEdgePpu;
        Wrapped((u * kEdgeTile + kEdgeBleed) * kEdgePpu, [&](float rootX) {
          float px = rootX, py = rootY;
          constexpr int kSteps = 14;
          for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            const float x = rootX + (lean * t + std::sin(t * 4.2f + phase) * 0.12f * t) * tall;
            const float y = rootY - tall * t;
            const float r0 = width * (1 - (t - 1.0f / kSteps)) + 0.4f, r1 = width * (1 - t) + 0.4f;
            DecorSegment(img, px, py, x, y, r0, r1, c);
            px = x;
            py = y;
          }
        });
      }
      // Stones half sunk in the sand: they fade out as they go under its surface line.
      for (int k = 0; k < 5; ++k) {
        const float u = (k + draws.Next(0.2f, 0.8f)) / 5;
        const float rx = draws.Next(0.45f, 0.85f) * kEdgePpu,
                    ry = draws.Next(0.3f, 0.5f) * kEdgePpu;
        const float cy = (kAbove - DuneHeight(u) + 0.12f) * kEdgePpu;
        const float tone = draws.Next(0.9f, 1.1f);
        Wrapped((u * kEdgeTile + kEdgeBleed) * kEdgePpu, [&](float cx) {
          for (int y = static_cast<int>(cy - ry - 2); y <= static_cast<int>(cy + ry + 2); ++y)
            for (int x = static_cast<int>(cx - rx - 2); x <= static_cast<int>(cx + rx + 2); ++x) {
              const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
              const float cover = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry) + 0.5f;
              if (cover <= 0) continue;
              const float lit = 1 + 0.25f * Smooth(-dy - 0.1f) - 0.15f * Smooth(dy);
              const float sunk = Smooth(heightOf(y + 0.5f) / 0.3f);
              Blend(img, x, y, Scaled(Color::FromRgba8(88, 98, 116), tone * lit),
                    engine::Clamp01(cover) * sunk);
            }
        });
      }
    };
    return MakeSprite("floortop", w, h, kEdgePpu, std::move(paint),
                      {0.5f, kBelow / (kAbove + kBelow)});
  }();
  return s;
}

engine::Sprite SeaBed() {
  static const engine::Sprite s = [] {
    const int w = static_cast<int>(kEdgePpu), h = static_cast<int>(kWallDepth * kEdgePpu);
    auto paint = [w, h](PixelBuffer& img) {
      for (int y = 0; y < h; ++y)
        std::fill_n(img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    Pack(SandBed((y + 0.5f) / kEdgePpu)));
    };
    return MakeSprite("seabed", w, h, kEdgePpu, std::move(paint), {0.5f, 1});
  }();
  return s;
}

}  // namespace deepfin::art
