// The art of the match's small effects: a shield that hugs a fish's length, and the pieces of
// meat a fish leaves in the sword modes.
#include <vector>

#include "engine/render/Paint.h"
#include "scenes/Art.h"
#include "scenes/MatchParts.h"

namespace deepfin {
namespace {

using engine::Color;
using engine::PixelBuffer;
using engine::Paint::MakeSprite;

}  // namespace

engine::Sprite ShieldSprite() {
  static const engine::Sprite s = MakeSprite("shield", 160, 104, 64, [](PixelBuffer& img) {
    // A soft inner glow, then the rim.
    engine::Paint::FillEllipse(img, {80, 52}, {74, 46}, {1, 1, 1, 0.12f}, 6);
    engine::Paint::StrokeEllipse(img, {80, 52}, {75, 47}, 5, {1, 1, 1, 1}, 1.5f);
  });
  return s;
}

engine::Sprite MeatPiece(int variant) {
  static const std::vector<engine::Sprite> pieces = [] {
    std::vector<engine::Sprite> v{art::Meat()};
    v.push_back(MakeSprite("meat_chunk", 48, 40, 96, [](PixelBuffer& img) {
      engine::Paint::FillEllipse(img, {22, 22}, {18, 14}, Color::FromRgba8(160, 45, 38));
      engine::Paint::FillEllipse(img, {30, 17}, {13, 11}, Color::FromRgba8(185, 60, 50));
      engine::Paint::FillEllipse(img, {24, 19}, {12, 8}, Color::FromRgba8(215, 90, 75));
      engine::Paint::FillEllipse(img, {19, 14}, {5, 3}, Color::FromRgba8(255, 175, 155, 210));
    }));
    v.push_back(MakeSprite("meat_slice", 56, 40, 96, [](PixelBuffer& img) {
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
