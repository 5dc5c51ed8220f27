#pragma once
// Helpers for procedural art, for use inside SpriteData::paint.
//
// Coordinates are buffer pixels: origin at the top-left corner, x right, y down; pixel (i, j)
// covers [i, i + 1) x [j, j + 1), so its centre is (i + 0.5, j + 0.5). Colours are straight
// (not premultiplied) alpha. Shapes are composited over what the buffer already holds
// ("source over"); only Clear overwrites. `feather` is the width in pixels of the soft edge:
// 1 is plain antialiasing, larger values blur the rim, values below 0.01 are taken as 0.01.
// Shapes are clipped to the buffer; a buffer whose rgba size does not match width x height is
// left alone.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine::Paint {

// One pixel in the buffer's layout (bytes R, G, B, A in memory), components clamped to [0, 1].
std::uint32_t Pack(Color c);
Color Unpack(std::uint32_t pixel);

// Sets every pixel to `c`.
void Clear(PixelBuffer& buf, Color c = {0, 0, 0, 0});
// Composites `c` over pixel (x, y) with `coverage` in [0, 1] scaling its alpha.
void Blend(PixelBuffer& buf, int x, int y, Color c, float coverage = 1);

void FillCircle(PixelBuffer& buf, Vec2 center, float radius, Color c, float feather = 1);
void FillEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, Color c, float feather = 1);
// A ring of `thickness` pixels centred on the ellipse's rim.
void StrokeEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, float thickness, Color c,
                   float feather = 1);
// `min` is the top-left corner; `radius` is clamped to half the smaller side.
void FillRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, Color c,
                     float feather = 1);
void StrokeRoundedRect(PixelBuffer& buf, Vec2 min, Vec2 size, float radius, float thickness,
                       Color c, float feather = 1);
void FillTriangle(PixelBuffer& buf, Vec2 a, Vec2 b, Vec2 c, Color color, float feather = 1);

// Composites a gradient over the whole buffer: `a` at `from`, `b` at `to`, constant beyond.
void LinearGradient(PixelBuffer& buf, Vec2 from, Vec2 to, Color a, Color b);
// `inner` at the centre to `outer` at `radius` and beyond.
void RadialGradient(PixelBuffer& buf, Vec2 center, float radius, Color inner, Color outer);
// Multiplies the alpha of the buffer by the coverage of an ellipse (1 inside, 0 outside), to
// cut a gradient or a pattern to a body shape.
void MaskEllipse(PixelBuffer& buf, Vec2 center, Vec2 radii, float feather = 1);

// Ready-made sprites, painted on first use. Their pivot is the centre.
Sprite CircleSprite(std::string name, int diameter, Color c, float pixelsPerUnit = 64);
Sprite RoundedRectSprite(std::string name, int width, int height, float radius, Color c,
                         float pixelsPerUnit = 64);

}  // namespace engine::Paint
