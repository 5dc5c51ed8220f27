#include "scenes/Catalogue.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/Layers.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Paint.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/FishData.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PixelBuffer;
using engine::Vec2;

constexpr std::size_t kMinimumFish = 15;  // fish 14 is the results screen's reward

// The pictures are painted in art units, y up, on the engine's canvas.
using engine::Paint::Above;
using engine::Paint::Box;
using engine::Paint::Canvas;
using engine::Paint::Capsule;
using engine::Paint::Circle;
using engine::Paint::Ellipse;
using engine::Paint::Grow;
using engine::Paint::Intersect;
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

Color Rgb(unsigned r, unsigned g, unsigned b) {
  return Color::FromRgba8(r, g, b);
}

// ---- fish --------------------------------------------------------------------------------

enum class Tail { Fork, Round, Fan, Crescent };
enum class Dorsal { Low, Tall, Sail };
enum class Pattern { None, Stripes, Bands, Spots, Line, Dots };

struct FishLook {
  const char* name;
  Color top, belly, fin, mark;
  float length;  // body length, 1 = ordinary
  float height;  // body height, 1 = ordinary
  Tail tail;
  Dorsal dorsal;
  Pattern pattern;
  int count;  // stripes, bands or spots
};

// Art units: the fish faces +x; its full picture spans x in [-1, 1] and y in [-0.625, 0.625].
struct FishShape {
  Vec2 c, r;  // body centre and radii
  Shape body, tail, dorsal, ventral, pectoral;
};

FishShape ShapeOf(const FishLook& f) {
  FishShape s;
  s.r = {0.62f * std::min(f.length, 1.25f), 0.34f * std::min(f.height, 1.4f)};
  s.c = {0.1f, 0};
  const float cx = s.c.x, rx = s.r.x, ry = s.r.y;
  s.body = Ellipse(s.c, s.r);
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
      s.tail = Intersect(Triangle({root + 0.1f, 0}, {-1.1f, 0.5f}, {-1.1f, -0.5f}),
                         Circle({root + 0.1f, 0}, root + 0.1f + 0.97f));
      break;
    case Tail::Crescent:
      s.tail = Union(Triangle({root + 0.1f, 0.03f}, {-0.96f, 0.4f}, {-0.76f, 0}),
                     Triangle({root + 0.1f, -0.03f}, {-0.96f, -0.4f}, {-0.76f, 0}));
      break;
  }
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
      s.dorsal = Intersect(Ellipse({cx - rx * 0.1f, ry * 0.6f}, {rx * 0.62f, top - ry * 0.6f}),
                           Above(0));
      break;
  }
  s.ventral = Triangle({cx - rx * 0.2f, -ry * 0.75f}, {cx + rx * 0.15f, -ry * 0.8f},
                       {cx - rx * 0.38f, -ry - 0.1f});
  s.pectoral = Triangle({cx + rx * 0.32f, -ry * 0.12f}, {cx + rx * 0.1f, -ry * 0.02f},
                        {cx - rx * 0.1f, -ry * 0.55f});
  return s;
}

Shape PatternOf(const FishLook& f, const FishShape& s) {
  const float cx = s.c.x, rx = s.r.x, ry = s.r.y;
  switch (f.pattern) {
    case Pattern::None:
      return nullptr;
    case Pattern::Stripes:
    case Pattern::Bands: {
      const int n = std::max(f.count, 1);
      const float start = cx - rx * 0.7f, span = rx * 1.25f;
      const float spacing = n > 1 ? span / static_cast<float>(n - 1) : 0.0f;
      const float half = f.pattern == Pattern::Bands ? 0.065f : 0.03f;
      return [=](Vec2 p) {
        float k = spacing > 0 ? std::round((p.x - start) / spacing) : 0.0f;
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
        float shift = static_cast<int>(row) % 2 ? step * 0.5f : 0.0f;
        float col = std::round((p.x - shift) / step);
        return (p - Vec2{col * step + shift, row * step}).Length() - 0.022f;
      };
  }
  return nullptr;
}

void PaintFish(Canvas& canvas, const FishLook& f) {
  const FishShape s = ShapeOf(f);
  const float cx = s.c.x, rx = s.r.x, ry = s.r.y;
  const Color outline = Scaled(Mix(f.top, f.fin, 0.5f), 0.4f);
  Shape silhouette = Union(Union(s.body, s.tail), Union(s.dorsal, s.ventral));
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

// The picture: 128 x 80 pixels, two units long.
engine::Sprite FishSprite(const FishLook& f) {
  auto data = std::make_shared<engine::SpriteData>();
  data->name = std::string("Fish_") + f.name;
  data->width = 128;
  data->height = 80;
  data->pixelsPerUnit = 64;
  data->paint = [f](PixelBuffer& buf) {
    Canvas canvas(buf, 128, 80, {64, 40}, 64);
    PaintFish(canvas, f);
  };
  return data;
}

// The trophy: the front of the fish, cut behind the gills.
engine::Sprite HeadSprite(const FishLook& f) {
  auto data = std::make_shared<engine::SpriteData>();
  data->name = std::string("Head_") + f.name;
  data->width = 48;
  data->height = 48;
  data->pixelsPerUnit = 64;
  data->paint = [f](PixelBuffer& buf) {
    const FishShape s = ShapeOf(f);
    const float cut = s.c.x + s.r.x * 0.15f;
    const float scale = 44.0f / (s.r.x * 0.85f + 0.1f);
    const float mid = (cut + s.c.x + s.r.x + 0.05f) * 0.5f;
    Canvas canvas(buf, 48, 48, {24 - mid * scale, 24}, scale);
    canvas.clip = RightOf(cut);
    PaintFish(canvas, f);
    canvas.clip = nullptr;
    canvas.Fill(Intersect(Box({cut, 0}, {0.025f, s.r.y}), Grow(s.body, 0.0f)), Rgb(170, 40, 50));
  };
  return data;
}

const std::vector<FishLook>& FishLooks() {
  // Append only: the index is the fish's identity in every profile.
  static const std::vector<FishLook> looks = {
      {"Sunny",
       Rgb(255, 140, 40),
       Rgb(255, 220, 120),
       Rgb(255, 110, 30),
       {},
       1,
       1,
       Tail::Fork,
       Dorsal::Low,
       Pattern::None,
       0},
      {"Azure", Rgb(40, 110, 220), Rgb(170, 220, 255), Rgb(30, 80, 190), Rgb(230, 245, 255), 1.05f,
       0.95f, Tail::Round, Dorsal::Low, Pattern::Stripes, 3},
      {"Mint", Rgb(40, 190, 150), Rgb(200, 255, 220), Rgb(20, 150, 130), Rgb(250, 255, 210), 0.95f,
       1.05f, Tail::Fan, Dorsal::Tall, Pattern::Spots, 6},
      {"Coral", Rgb(255, 110, 30), Rgb(255, 170, 80), Rgb(240, 90, 20), Rgb(255, 255, 255), 0.9f,
       1.1f, Tail::Round, Dorsal::Low, Pattern::Bands, 3},
      {"Violet",
       Rgb(130, 60, 200),
       Rgb(220, 170, 255),
       Rgb(90, 30, 160),
       {},
       1.1f,
       0.9f,
       Tail::Fork,
       Dorsal::Sail,
       Pattern::None,
       0},
      {"Lemon", Rgb(250, 220, 40), Rgb(255, 250, 170), Rgb(240, 180, 20), Rgb(40, 40, 50), 0.85f,
       1.3f, Tail::Round, Dorsal::Tall, Pattern::Bands, 1},
      {"Crimson", Rgb(200, 30, 50), Rgb(255, 140, 140), Rgb(160, 20, 40), Rgb(255, 210, 90), 1.15f,
       0.85f, Tail::Crescent, Dorsal::Tall, Pattern::Line, 0},
      {"Tiger", Rgb(245, 160, 30), Rgb(255, 225, 150), Rgb(220, 120, 20), Rgb(40, 25, 20), 1.1f, 1,
       Tail::Fork, Dorsal::Low, Pattern::Stripes, 5},
      {"Frost", Rgb(200, 235, 255), Rgb(255, 255, 255), Rgb(140, 200, 240), Rgb(70, 140, 220), 1, 1,
       Tail::Fan, Dorsal::Low, Pattern::Spots, 7},
      {"Ember", Rgb(150, 20, 20), Rgb(255, 130, 40), Rgb(255, 90, 20), Rgb(255, 210, 80), 1, 1.05f,
       Tail::Fork, Dorsal::Sail, Pattern::Dots, 0},
      {"Lagoon", Rgb(20, 170, 190), Rgb(190, 250, 240), Rgb(250, 210, 40), Rgb(250, 230, 90), 1.05f,
       1, Tail::Crescent, Dorsal::Low, Pattern::Line, 0},
      {"Shadow", Rgb(45, 50, 65), Rgb(110, 120, 140), Rgb(30, 35, 45), Rgb(60, 230, 250), 1.2f,
       0.85f, Tail::Crescent, Dorsal::Tall, Pattern::Line, 0},
      {"Rose", Rgb(250, 120, 170), Rgb(255, 210, 230), Rgb(230, 80, 140), Rgb(255, 255, 255), 0.95f,
       1.1f, Tail::Fan, Dorsal::Sail, Pattern::Spots, 5},
      {"Jade", Rgb(20, 120, 70), Rgb(140, 220, 150), Rgb(10, 90, 60), Rgb(240, 210, 90), 1.1f,
       0.95f, Tail::Fork, Dorsal::Tall, Pattern::Stripes, 4},
      {"Royal", Rgb(255, 200, 40), Rgb(255, 245, 180), Rgb(120, 40, 180), Rgb(150, 60, 220), 1.1f,
       1.05f, Tail::Fork, Dorsal::Sail, Pattern::Spots, 4},
      {"Abyss", Rgb(20, 30, 90), Rgb(60, 80, 160), Rgb(15, 20, 70), Rgb(90, 250, 255), 1.15f, 0.95f,
       Tail::Fork, Dorsal::Low, Pattern::Dots, 0},
      {"Puffer", Rgb(220, 190, 110), Rgb(255, 250, 225), Rgb(200, 160, 80), Rgb(110, 80, 40), 0.75f,
       1.4f, Tail::Fan, Dorsal::Low, Pattern::Spots, 8},
      {"Marlin", Rgb(30, 70, 150), Rgb(220, 230, 245), Rgb(20, 50, 120), Rgb(120, 200, 255), 1.25f,
       0.8f, Tail::Crescent, Dorsal::Sail, Pattern::Stripes, 6},
  };
  return looks;
}

// ---- crowns ----------------------------------------------------------------------------

struct CrownLook {
  const char* name;
  Color metal, gem;
  int points;
  bool rounded;  // balls on the points
};

engine::Sprite CrownSprite(const CrownLook& c) {
  auto data = std::make_shared<engine::SpriteData>();
  data->name = std::string("Crown_") + c.name;
  data->width = 48;
  data->height = 40;
  data->pixelsPerUnit = 64;
  data->paint = [c](PixelBuffer& buf) {
    Canvas canvas(buf, 48, 40, {24, 20}, 64);
    const float halfW = 0.3f, bandY = -0.17f;
    Shape crown = Box({0, bandY}, {halfW, 0.07f}, 0.02f);
    const int n = std::max(c.points, 2);
    for (int k = 0; k < n; ++k) {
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
  };
  return data;
}

const std::vector<CrownLook>& CrownLooks() {
  static const std::vector<CrownLook> looks = {
      {"Gold", Rgb(250, 200, 50), Rgb(220, 30, 60), 5, true},
      {"Silver", Rgb(210, 215, 225), Rgb(60, 120, 240), 5, true},
      {"Rose", Rgb(240, 170, 150), Rgb(250, 250, 250), 3, true},
      {"Emerald", Rgb(250, 200, 50), Rgb(30, 200, 100), 3, false},
      {"Ruby", Rgb(200, 40, 60), Rgb(255, 220, 90), 5, false},
      {"Ice", Rgb(190, 235, 255), Rgb(120, 220, 255), 7, false},
      {"Obsidian", Rgb(60, 55, 75), Rgb(190, 60, 255), 5, true},
      {"Sun", Rgb(255, 150, 30), Rgb(255, 250, 140), 7, true},
  };
  return looks;
}

// ---- swords ----------------------------------------------------------------------------

struct SwordLook {
  const char* name;
  Color blade, hilt, guard;
  float length;  // blade length, art units
  float width;   // blade half width, art units
};

// 96 x 24 pixels; the hilt is at the sprite's pivot and the blade points along +x.
constexpr float kSwordPivotX = 0.12f;

engine::Sprite SwordSprite(const SwordLook& s, bool upgraded) {
  auto data = std::make_shared<engine::SpriteData>();
  data->name = std::string("Sword_") + s.name + (upgraded ? "_Upgraded" : "");
  data->width = 96;
  data->height = 24;
  data->pixelsPerUnit = 64;
  data->pivot = {kSwordPivotX, 0.5f};
  data->paint = [s, upgraded](PixelBuffer& buf) {
    Canvas canvas(buf, 96, 24, {96 * kSwordPivotX, 12}, 64);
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
      return Mix(Mix(edge, Color{1, 1, 1, 1}, 0.45f), Scaled(edge, 0.8f),
                 std::fabs(p.y) / s.width);
    });
    canvas.Fill(Intersect(Capsule({base + 0.03f, 0}, {end - 0.1f, 0}, 0.008f), blade),
                Scaled(edge, 0.6f));
    canvas.Fill(grip, s.hilt);
    canvas.Fill(guard, s.guard);
    canvas.Fill(pommel, s.guard);
    if (upgraded) canvas.Fill(Circle({0.07f, 0}, 0.03f), Rgb(90, 230, 255));
  };
  return data;
}

const std::vector<SwordLook>& SwordLooks() {
  static const std::vector<SwordLook> looks = {
      {"Steel", Rgb(200, 210, 220), Rgb(110, 70, 40), Rgb(170, 140, 60), 1.05f, 0.06f},
      {"Golden", Rgb(250, 210, 80), Rgb(120, 30, 30), Rgb(250, 230, 140), 1.05f, 0.065f},
      {"Rapier", Rgb(225, 230, 240), Rgb(40, 40, 50), Rgb(200, 200, 210), 1.15f, 0.035f},
      {"Broad", Rgb(170, 180, 190), Rgb(70, 50, 40), Rgb(120, 120, 130), 0.95f, 0.09f},
      {"Crystal", Rgb(150, 230, 255), Rgb(60, 90, 160), Rgb(200, 240, 255), 1.1f, 0.06f},
      {"Obsidian", Rgb(70, 60, 90), Rgb(30, 25, 35), Rgb(180, 60, 240), 1.05f, 0.07f},
      {"Coral", Rgb(255, 130, 110), Rgb(250, 240, 220), Rgb(240, 90, 80), 1.0f, 0.06f},
      {"Emerald", Rgb(60, 210, 120), Rgb(40, 60, 40), Rgb(250, 210, 70), 1.1f, 0.055f},
  };
  return looks;
}

// ---- templates -------------------------------------------------------------------------

engine::Template FishHeadTemplate(const FishLook& look) {
  engine::Sprite sprite = HeadSprite(look);
  return engine::MakeTemplate(std::string("Head_") + look.name, [sprite](GameObject& o) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = 4;
  });
}

engine::Template FishBodyTemplate(int index, const FishLook& look) {
  engine::Sprite sprite = FishSprite(look);
  engine::Template head = FishHeadTemplate(look);
  const Color trail = WithAlpha(Mix(look.fin, Color{1, 1, 1, 1}, 0.4f), 0.55f);
  const Color turbo = WithAlpha(Mix(look.fin, Rgb(255, 250, 200), 0.6f), 0.85f);
  const float rx = ShapeOf(look).r.x, ry = ShapeOf(look).r.y;
  return engine::MakeTemplate(std::string("Fish_") + look.name, [=](GameObject& o) {
    engine::Engine& e = o.engine();
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = 1;
    o.AddComponent<engine::Animator>();
    auto* data = o.AddComponent<FishData>();
    data->fishID = index;
    data->fishHead = head;

    GameObject* normal = e.CreateObject("NormalTrail", &o);
    normal->transform().SetLocalPosition({-0.85f, 0, 0});
    auto* ps = normal->AddComponent<engine::ParticleSystem>();
    ps->color = trail;
    ps->rate = 18;
    ps->size = 0.12f;
    data->normalTrail = ps;

    GameObject* fast = e.CreateObject("TurboTrail", &o);
    fast->transform().SetLocalPosition({-0.85f, 0, 0});
    auto* fastPs = fast->AddComponent<engine::ParticleSystem>();
    fastPs->playOnAwake = true;
    fastPs->color = turbo;
    fastPs->rate = 60;
    fastPs->size = 0.2f;
    fastPs->lifetime = 0.4f;
    fast->SetActive(false);
    data->turboTrail = fast;

    GameObject* crown = e.CreateObject("CrownPosition", &o);
    crown->transform().SetLocalPosition({0.1f + rx * 0.35f, ry + 0.12f, 0});
    data->crownPosition = &crown->transform();
    GameObject* sword = e.CreateObject("SwordPosition", &o);
    sword->transform().SetLocalPosition({0.1f + rx * 0.55f, -ry * 0.35f, 0});
    data->swordPosition = &sword->transform();
  });
}

engine::Template CrownTemplate(const CrownLook& look) {
  engine::Sprite sprite = CrownSprite(look);
  return engine::MakeTemplate(std::string("Crown_") + look.name, [sprite](GameObject& o) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = 3;
  });
}

engine::Template SwordTemplate(const SwordLook& look) {
  engine::Sprite sprite = SwordSprite(look, false);
  engine::Sprite upgraded = SwordSprite(look, true);
  const float length = look.length + 0.1f;
  return engine::MakeTemplate(std::string("Sword_") + look.name, [=](GameObject& o) {
    o.SetLayer(Layers::Sword);
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = 3;
    auto* sword = o.AddComponent<Sword>();
    sword->spriteRenderer = r;
    sword->upgradedSprite = upgraded;
    auto* c = o.AddComponent<engine::BoxCollider2D>();
    c->isTrigger = true;
    // The blade only: the hilt stays out of fights.
    c->size = {length - 0.1f, std::max(look.width * 2, 0.12f)};
    c->offset = {0.1f + (length - 0.1f) * 0.5f, 0};
    // The level-up flash: sparks along the blade, shown by the sword when it levels up.
    GameObject* fx = o.engine().CreateObject("UpgradeEffect", &o);
    fx->transform().SetLocalPosition({0.1f + (length - 0.1f) * 0.5f, 0, 0});
    auto* sparks = fx->AddComponent<engine::ParticleSystem>();
    sparks->playOnAwake = true;
    sparks->color = engine::Color::FromRgba8(255, 230, 120);
    sparks->rate = 60;
    sparks->size = 0.12f;
    fx->SetActive(false);
  });
}

Database BuildDatabase() {
  Database db;
  const auto& fish = FishLooks();
  for (std::size_t i = 0; i < fish.size(); ++i)
    db.fishList.push_back({FishBodyTemplate(static_cast<int>(i), fish[i]), "FishAnimator"});
  for (const CrownLook& c : CrownLooks()) db.crownList.push_back(CrownTemplate(c));
  for (const SwordLook& s : SwordLooks()) db.swordList.push_back(SwordTemplate(s));
  return db;
}

// Builds one copy of `t` and hands it to `inspect`, then removes it.
template <typename F>
auto Inspect(engine::Engine& e, const engine::Template& t, F inspect) {
  GameObject* o = e.Instantiate(t);
  auto result = inspect(o);
  if (o) e.DestroyImmediate(o);
  return result;
}

}  // namespace

namespace {

template <typename Look, typename Paint>
engine::Sprite IconOf(const std::vector<Look>& looks, int index, Paint paint) {
  static std::vector<engine::Sprite> made = [&] {
    std::vector<engine::Sprite> v;
    for (const Look& l : looks) v.push_back(paint(l));
    return v;
  }();
  if (index < 0 || static_cast<std::size_t>(index) >= made.size()) return nullptr;
  return made[static_cast<std::size_t>(index)];
}

}  // namespace

engine::Sprite FishIcon(int index) {
  return IconOf(FishLooks(), index, [](const FishLook& l) { return FishSprite(l); });
}

engine::Sprite CrownIcon(int index) {
  return IconOf(CrownLooks(), index, [](const CrownLook& l) { return CrownSprite(l); });
}

engine::Sprite SwordIcon(int index) {
  return IconOf(SwordLooks(), index, [](const SwordLook& l) { return SwordSprite(l, false); });
}

const Database& CatalogueDatabase() {
  static const Database db = BuildDatabase();
  return db;
}

std::string CheckCatalogue(engine::Engine& e, const Database& db) {
  if (db.fishList.size() < kMinimumFish)
    return "the catalogue has " + std::to_string(db.fishList.size()) + " fish; it needs at least " +
           std::to_string(kMinimumFish);
  if (db.crownList.empty()) return "the catalogue has no crown";
  if (db.swordList.empty()) return "the catalogue has no sword";
  for (std::size_t i = 0; i < db.fishList.size(); ++i) {
    const engine::Template& t = db.fishList[i].bodyTemplate;
    if (!t) return "fish " + std::to_string(i) + " has no body template";
    std::string fault = Inspect(e, t, [i](GameObject* o) -> std::string {
      FishData* data = o ? o->GetComponentInChildren<FishData>(true) : nullptr;
      if (!data) return "the body of fish " + std::to_string(i) + " carries no fish data";
      if (data->fishID != static_cast<int>(i))
        return "the body of fish " + std::to_string(i) + " says it is fish " +
               std::to_string(data->fishID);
      return {};
    });
    if (!fault.empty()) return fault;
  }
  for (std::size_t i = 0; i < db.crownList.size(); ++i)
    if (!db.crownList[i]) return "crown " + std::to_string(i) + " has no template";
  for (std::size_t i = 0; i < db.swordList.size(); ++i) {
    const engine::Template& t = db.swordList[i];
    if (!t) return "sword " + std::to_string(i) + " has no template";
    bool armed = Inspect(
        e, t, [](GameObject* o) { return o && o->GetComponentInChildren<Sword>(true) != nullptr; });
    if (!armed) return "sword " + std::to_string(i) + " carries no sword behaviour";
  }
  return {};
}

std::string RegisterCatalogue(engine::Engine& e) {
  const Database* db = &CatalogueDatabase();
  e.resources().Register(engine::MakeTemplate("Managers/DatabaseManager", [db](GameObject& o) {
    o.AddComponent<DatabaseManager>()->data = db;
  }));
  std::string fault = CheckCatalogue(e, *db);
  if (!fault.empty()) spdlog::error("catalogue: {}", fault);
  return fault;
}

}  // namespace deepfin
