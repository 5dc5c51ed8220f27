#pragma once
// The pictures of the catalogue's items, painted from their looks: a fish with its fins and
// pattern, the trophy head cut from it, a crown and a sword. The looks themselves, in their
// fixed order, are the catalogue's.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine::Paint {
struct Canvas;
}

namespace deepfin::art {

inline engine::Color Rgb(unsigned r, unsigned g, unsigned b) {
  return engine::Color::FromRgba8(r, g, b);
}

enum class Tail { Fork, Round, Fan, Crescent };
enum class Dorsal { Low, Tall, Sail };
enum class Pattern { None, Stripes, Bands, Spots, Line, Dots };

struct FishLook {
  const char* name;
  engine::Color top, belly, fin, mark;
  float length;  // body length, 1 = ordinary
  float height;  // body height, 1 = ordinary
  Tail tail;
  Dorsal dorsal;
  Pattern pattern;
  int count;  // stripes, bands or spots
};

// Art units: a fish faces +x; its whole picture spans x in [-1, 1] and y in [-0.625, 0.625].
// The radii of its body, centred at (0.1, 0), which the crown and the sword are placed by.
engine::Vec2 FishBodyRadii(const FishLook& f);
// Paints the fish over what `canvas` holds, in the art units above (the canvas sets the size).
void PaintFish(engine::Paint::Canvas& canvas, const FishLook& f);
// The fish, 128 x 80 pixels, two world units long.
engine::Sprite FishSprite(const FishLook& f);
// The trophy: the front of the fish, cut behind the gills; 48 x 48 pixels.
engine::Sprite HeadSprite(const FishLook& f);

struct CrownLook {
  const char* name;
  engine::Color metal, gem;
  int points;
  bool rounded;  // balls on the points
};

// The crown, 48 x 40 pixels.
engine::Sprite CrownSprite(const CrownLook& c);

struct SwordLook {
  const char* name;
  engine::Color blade, hilt, guard;
  float length;  // blade length, art units
  float width;   // blade half width, art units
};

// The sword, 96 x 24 pixels, its pivot at the hilt and the blade along +x; with a brighter edge
// and a wider guard set with a stone when `upgraded`.
engine::Sprite SwordSprite(const SwordLook& s, bool upgraded);

}  // namespace deepfin::art
