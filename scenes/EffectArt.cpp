// The art of the match's small effects: a shield that hugs a fish's length, and the pieces of
// meat a fish leaves in the sword modes.
#include <memory>
#include <vector>

#include "engine/render/Paint.h"
#include "scenes/Art.h"
#include "scenes/MatchParts.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::PixelBuffer;

engine::Sprite MakeEffectSprite(const char* name, int w, int h, float ppu,
                                std::function<void(PixelBuffer&)> paint) {
  auto s = std::make_shared<engine::SpriteData>();
  s->name = name;
  s->width = w;
  s->height = h;
  s->pixelsPerUnit = ppu;
  s->paint = [w, h, paint = std::move(paint)](PixelBuffer& img) {
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w * h), 0);
    paint(img);
  };
  return s;
}

}  // namespace

engine::Sprite ShieldSprite() {
  static engine::Sprite s = MakeEffectSprite("shield", 160, 104, 64, [](PixelBuffer& img) {
    // A soft inner glow, then the rim.
    engine::Paint::FillEllipse(img, {80, 52}, {74, 46}, {1, 1, 1, 0.12f}, 6);
    engine::Paint::StrokeEllipse(img, {80, 52}, {75, 47}, 5, {1, 1, 1, 1}, 1.5f);
  });
  return s;
}

engine::Sprite MeatPiece(int variant) {
  static const std::vector<engine::Sprite> pieces = [] {
    std::vector<engine::Sprite> v{art::Meat()};
    v.push_back(MakeEffectSprite("meat_chunk", 48, 40, 96, [](PixelBuffer& img) {
      engine::Paint::FillEllipse(img, {22, 22}, {18, 14}, Color::FromRgba8(160, 45, 38));
      engine::Paint::FillEllipse(img, {30, 17}, {13, 11}, Color::FromRgba8(185, 60, 50));
      engine::Paint::FillEllipse(img, {24, 19}, {12, 8}, Color::FromRgba8(215, 90, 75));
      engine::Paint::FillEllipse(img, {19, 14}, {5, 3}, Color::FromRgba8(255, 175, 155, 210));
    }));
    v.push_back(MakeEffectSprite("meat_slice", 56, 40, 96, [](PixelBuffer& img) {
      engine::Paint::FillEllipse(img, {28, 20}, {25, 17}, Color::FromRgba8(250, 235, 215));
      engine::Paint::FillEllipse(img, {27, 21}, {21, 13}, Color::FromRgba8(200, 70, 58));
      engine::Paint::StrokeEllipse(img, {25, 22}, {10, 5}, 2, Color::FromRgba8(245, 200, 185, 190));
      engine::Paint::FillEllipse(img, {20, 15}, {6, 3}, Color::FromRgba8(255, 180, 160, 200));
    }));
    return v;
  }();
  return pieces[static_cast<std::size_t>(variant) % pieces.size()];
}

}  // namespace deepfin
