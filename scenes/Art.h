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
// A video's mark: a white play triangle on a dark disc.
engine::Sprite PlayIcon();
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

// Scenery behind the play. Colours and see-through are painted in, so they draw untinted (the
// cheap way); the farther a piece stands, the more it fades into the water's blue. Variants 3 to
// 5 are 0 to 2 mirrored: a sprite drawn flipped takes the renderer's slow path.
enum class DecorDistance { Far, Middle, Near };
// A kelp strand, 1.25 x 20 world units, pivot at its root (bottom centre), which fades out of
// sight. Variants 0 to 2 sway and branch differently.
engine::Sprite DecorKelp(int variant, DecorDistance distance);
// A far reef outcrop, 12 x 8 world units, pivot at its bottom centre, its foot dissolving into
// the water: 0 an arch, 1 boulders under a coral fan, 2 a rock stack with tube sponges.
engine::Sprite DecorReef(int variant);
// Something growing on the sea floor, 4 x 5 world units, pivot at its bottom centre:
// 0 a clump of seaweed, 1 a branching coral, 2 a rock with sponges.
engine::Sprite DecorPlant(int variant, DecorDistance distance);
// A shaft of sunlight slanting down from the surface and fading out, 3 x 16 world units, pivot
// at its top centre.
engine::Sprite LightShaft();

}  // namespace deepfin::art
