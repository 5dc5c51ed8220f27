#pragma once
// The procedural art of the scenes (fish bodies, crowns and swords are in CatalogueArt.h).
// Every sprite is made once and shared.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace deepfin::art {

// A soft-edged disc, white, for tinting (pickups, bubbles, joystick parts, shields).
engine::Sprite Disc();
// A ring, white, for tinting.
engine::Sprite Ring();
// A ring with soft edges that fade in and out over its width, white, for tinting (the mark
// around the player's fish). One world unit across, the ring at about 0.8 of the radius.
engine::Sprite SoftRing();
// A small downward chevron, white, for tinting (the mark over the player's fish); half a world
// unit wide.
engine::Sprite Chevron();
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
// The colour of the rock and the deep water beyond an arena's walls, where every edge piece
// below ends.
engine::Color DeepRock();

// The edges of an arena: a reef wall along the top, left and right and the sea floor along the
// bottom. Sizes in world units. Each piece is one tile of kEdgeTile along its edge and tiles
// without a seam: its picture reaches kEdgeBleed past its period on both ends with the
// neighbour's content, so tiles placed kEdgeTile apart overlap and never leave a gap of a pixel.
inline constexpr float kEdgeTile = 16;
inline constexpr float kEdgeBleed = 0.25f;
// From the arena's edge line to where a wall or the sea bed is all DeepRock().
inline constexpr float kWallDepth = 6;
// How far a reef wall's rocks and coral reach into the arena from its edge line.
inline constexpr float kWallReach = 1.5f;
enum class WallSide { Top, Left, Right };
// A tile of reef wall for one side, its pivot on the arena's edge line in the middle of the
// tile. Rocks and coral reach up to kWallReach into the arena; behind the edge line it is solid
// rock that darkens into DeepRock() at kWallDepth. Left and right tiles run up the edge.
engine::Sprite ReefWall(WallSide side);
// The rock of an arena's top corner (the top-right one when `right`), its pivot at the arena's
// corner: beyond both walls it darkens with the distance from the corner as the walls do with
// their depth; along each wall, for a short way, it is that wall's body; inside the arena, a
// boulder over both walls' faces. So it meets both walls without an edge.
engine::Sprite ReefCorner(bool right);
// A tile of sea floor on the arena's bottom edge, its pivot on the edge line in the middle of
// the tile: dunes, weeds and stones up to 3.5 above the line, and under the line the top
// colour of SeaBed().
engine::Sprite FloorTop();
// The sand under the floor, kWallDepth deep from the edge line down, darkening into DeepRock();
// one world unit wide, to be stretched; pivot at its top centre.
engine::Sprite SeaBed();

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
