#include "scenes/AppIcon.h"

#include <algorithm>
#include <array>

#include "engine/render/Paint.h"
#include "scenes/Catalogue.h"
#include "scenes/CatalogueArt.h"

namespace deepfin {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Paint::Box;
using engine::Paint::Canvas;
using engine::Paint::Circle;
using engine::Paint::Ellipse;
using engine::Paint::Intersect;
using engine::Paint::Mix;
using engine::Paint::Smooth;
using engine::Paint::Subtract;
using engine::Paint::Triangle;
using engine::Paint::Union;

// The bubbles rising behind the fish: centre and radius, in the icon's art units.
struct Bubble {
  Vec2 at;
  float radius;
};
constexpr std::array<Bubble, 4> kBubbles{{{{0.5f, 0.62f}, 0.09f},
                                          {{0.66f, 0.36f}, 0.055f},
                                          {{0.3f, 0.74f}, 0.045f},
                                          {{-0.55f, -0.5f}, 0.05f}}};

}  // namespace

void PaintAppIcon(engine::PixelBuffer& buf, int size) {
  size = std::max(size, 16);
  const float half = static_cast<float>(size) * 0.5f;
  // The icon's art units: the square spans [-1, 1] both ways, y up.
  Canvas canvas(buf, size, size, {half, half}, half);

  // The water: a rounded square, light at the surface and deep at the bottom, with a dark rim.
  const auto square = Box({0, 0}, {0.9f, 0.9f}, 0.3f);
  const Color surface = art::Rgb(70, 200, 235), deep = art::Rgb(10, 50, 120);
  canvas.Fill(square, art::Rgb(8, 30, 70));
  canvas.Fill(Box({0, 0}, {0.86f, 0.86f}, 0.27f),
              [=](Vec2 p) { return Mix(deep, surface, Smooth((p.y + 0.9f) / 1.8f)); });
  // Light falling through the surface, clipped to the water.
  const auto inside = Box({0, 0}, {0.86f, 0.86f}, 0.27f);
  canvas.Fill(Intersect(Union(Triangle({-0.5f, 0.9f}, {-0.15f, 0.9f}, {-0.75f, -0.9f}),
                              Triangle({0.05f, 0.9f}, {0.25f, 0.9f}, {-0.2f, -0.9f})),
                        inside),
              Color{1, 1, 1, 0.08f});
  // The sea floor: a sandy swell along the bottom.
  canvas.Fill(Intersect(Ellipse({0.1f, -1.25f}, {1.3f, 0.5f}), inside), art::Rgb(225, 190, 120));
  for (const Bubble& b : kBubbles) {
    canvas.Fill(Subtract(Circle(b.at, b.radius), Circle(b.at, b.radius * 0.72f)),
                Color{1, 1, 1, 0.7f});
    canvas.Fill(Circle(b.at + Vec2{-0.35f, 0.35f} * b.radius, b.radius * 0.22f),
                Color{1, 1, 1, 0.85f});
  }

  // The fish in the middle, its tail and snout clear of the rim.
  if (const art::FishLook* fish = FishLookAt(0)) {
    canvas.origin = {half, half * 0.98f};
    canvas.scale = half * 0.74f;
    art::PaintFish(canvas, *fish);
  }
}

}  // namespace deepfin
