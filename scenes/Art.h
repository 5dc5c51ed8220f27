#pragma once
// The procedural art of the scenes (fish bodies, crowns and swords live with the catalogue).
// Every sprite is made once and shared.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace deepfin::art {

// A soft-edged disc, white, for tinting (pickups, bubbles, joystick parts, shields).
engine::Sprite Disc();
// A ring, white, for tinting.
engine::Sprite Ring();
// A white square, for tinting (panels, bars).
engine::Sprite Square();
// A rounded rectangle, white, for tinting (buttons, panels), made at the size it is shown
// (canvas units) so its corners stay round.
engine::Sprite RoundedRect(int width = 96, int height = 48);
// A gold coin with a rim and a shine.
engine::Sprite Coin();
// A cut gem.
engine::Sprite Gem();
// A piece of meat on the bone.
engine::Sprite Meat();
// Open water: a vertical gradient with light rays and ripples.
engine::Sprite SeaBackground();
// A strip of sea floor, 32 x 6 world units, that tiles side by side: sand, weeds and rocks.
engine::Sprite SeaFloor();
// A whitish fish skeleton left where a fish died.
engine::Sprite Bones();

}  // namespace deepfin::art
