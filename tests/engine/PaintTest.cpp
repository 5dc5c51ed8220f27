// The procedural painter: packing, compositing, shapes in pixel and art space, and the canvas
// helpers sprites are made with.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/Paint.h"

namespace {

namespace P = engine::Paint;
using engine::Color;
using engine::PixelBuffer;
using engine::Vec2;

using Bytes = std::array<int, 4>;

// The tests paint into small pixel buffers and probe single pixels, reading each packed value as
// its four bytes in memory order: red, green, blue, alpha. They go from packing and blending one
// pixel, through shapes placed in pixel coordinates, to a canvas that maps art units with y up
// onto rows that run downwards. Shape tests begin with a clear buffer and look at alpha alone,
// since alpha then equals the coverage. The last tests check how a sprite prepares its buffer and
// how whole rows are mirrored and faded.
Bytes BytesOf(std::uint32_t pixel) {
  unsigned char b[4];
  std::memcpy(b, &pixel, 4);
  return {b[0], b[1], b[2], b[3]};
}

PixelBuffer Clear(int w, int h) {
  PixelBuffer buf;
  P::Reset(buf, w, h);
  return buf;
}

int AlphaAt(const PixelBuffer& buf, int x, int y) {
  // Rows are stored from the top without padding. The position must lie inside the buffer, as
  // nothing is checked here.
  return BytesOf(buf.rgba[static_cast<std::size_t>(y * buf.width + x)])[3];
}

TEST(Paint, PacksIntoTheBuffersByteOrderRoundingAndClamping) {
  // 0.5 * 255 = 127.5 rounds up to 128. Values below 0 or above 1 are clamped to 0 and 255.
  EXPECT_EQ(BytesOf(P::Pack({1, 0.5f, 0, 1})), (Bytes{255, 128, 0, 255}));
  EXPECT_EQ(BytesOf(P::Pack({-1, 2, 0.2f, 0.5f})), (Bytes{0, 255, 51, 128}));
  for (unsigned v = 0; v < 256; ++v) {
    // Each of the four bytes runs through all 256 values over the loop, each in its own order, so
    // a swapped channel or a rounding loss in either direction shows up.
    const std::uint32_t pixel = v | ((255 - v) << 8) | (v << 16) | ((v ^ 0x5a) << 24);
    ASSERT_EQ(P::Pack(P::Unpack(pixel)), pixel) << "byte " << v;
  }
}

// One colour composited over one pixel: the straight-alpha "over" rule, coverage scaling the
// colour's alpha, and what must leave the pixel alone.
TEST(Paint, BlendCompositesOverWhatIsThere) {
  const Color red{1, 0, 0, 1}, halfRed{1, 0, 0, 0.5f};
  const Color blue{0, 0, 1, 1}, halfBlue{0, 0, 1, 0.5f}, clear{0, 0, 0, 0};
  struct Case {
    const char* name;
    Color under, paint;
    float coverage;
    Bytes expected;
  };
  // Half red over half blue: alpha is 0.5 + 0.5 * 0.5 = 0.75, red 0.5 / 0.75 gives 170 and blue
  // 0.25 / 0.75 gives 85. A colour alpha of 4 is clamped before coverage scales it, since 4 * 0.5
  // would otherwise paint at full strength.
  const Case cases[] = {
      {"opaque paint replaces", blue, red, 1, {255, 0, 0, 255}},
      {"half alpha over opaque mixes", blue, halfRed, 1, {128, 0, 128, 255}},
      {"half coverage acts as half alpha", blue, red, 0.5f, {128, 0, 128, 255}},
      {"over clear keeps its colour, not darkened", clear, halfRed, 1, {255, 0, 0, 128}},
      {"over half alpha weighs the pixel by its alpha", halfBlue, halfRed, 1, {170, 0, 85, 192}},
      {"and so in every channel", {1, 1, 1, 0.5f}, halfRed, 1, {255, 85, 85, 192}},
      {"coverage above 1 is 1", blue, red, 3, {255, 0, 0, 255}},
      {"colour alpha above 1 is 1", blue, {1, 0, 0, 4}, 0.5f, {128, 0, 128, 255}},
      {"no coverage leaves it", blue, red, -1, {0, 0, 255, 255}},
      {"clear paint leaves it", halfBlue, clear, 1, {0, 0, 255, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBuffer buf = Clear(1, 1);
    buf.rgba[0] = P::Pack(c.under);
    P::Blend(buf, 0, 0, c.paint, c.coverage);
    const Bytes got = BytesOf(buf.rgba[0]);
    // One step of tolerance, because the pixel underneath was itself rounded to bytes.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.expected[k], 1) << "byte " << k;
  }

  PixelBuffer buf = Clear(2, 2);
  // One position just past each of the four sides. Unchecked, some of these would land on a pixel
  // of a neighbouring row.
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, -1}, std::pair{0, 2}})
    P::Blend(buf, x, y, red);
  EXPECT_EQ(buf.rgba, std::vector<std::uint32_t>(4, 0u)) << "outside the buffer: nothing";
  PixelBuffer wrong{32, 32, std::vector<std::uint32_t>(10, 0u)};  // too few pixels: untouched
  // Index 1 does exist among the 10 pixels, so this shows that the buffer is refused as a whole
  // when its size does not match, and not just where an index falls outside.
  P::Blend(wrong, 1, 0, red);
  P::FillCircle(wrong, {16, 16}, 10, red);
  EXPECT_EQ(wrong.rgba, std::vector<std::uint32_t>(10, 0u));
}

// Shapes painted into a 32 x 32 buffer, probed at one pixel for its alpha (0 to 255).
TEST(Paint, PixelShapesCoverTheirAreaWithAnAntialiasedRim) {
  using Painter = std::function<void(PixelBuffer&)>;
  const Color white{1, 1, 1, 1};
  Painter circle = [&](PixelBuffer& b) { P::FillCircle(b, {16, 16}, 8.5f, white); };
  Painter ellipse = [&](PixelBuffer& b) { P::FillEllipse(b, {16, 16}, {10, 4}, white); };
  Painter ring = [&](PixelBuffer& b) { P::StrokeEllipse(b, {16, 16}, {10, 10}, 3, white); };
  Painter rounded = [&](PixelBuffer& b) { P::FillRoundedRect(b, {4, 4}, {24, 24}, 8, white); };
  Painter frame = [&](PixelBuffer& b) { P::StrokeRoundedRect(b, {4, 4}, {24, 24}, 4, 2, white); };
  Painter clockwise = [&](PixelBuffer& b) { P::FillTriangle(b, {4, 4}, {28, 4}, {16, 28}, white); };
  Painter counter = [&](PixelBuffer& b) { P::FillTriangle(b, {4, 4}, {16, 28}, {28, 4}, white); };
  // The widths 1 and 5 are measured from the centre line: at the wide end a pixel 4.5 below the
  // line is still painted, and the round cap reaches up to 5 past the end.
  Painter tapered = [&](PixelBuffer& b) { P::StrokeTapered(b, {4, 16}, {26, 16}, 1, 5, white); };
  Painter corner = [&](PixelBuffer& b) { P::FillCircle(b, {0, 0}, 6, white); };
  Painter blurred = [&](PixelBuffer& b) { P::FillCircle(b, {16, 16}, 8, white, 6); };
  struct Case {
    const char* name;
    Painter* paint;
    int x, y;
    int alpha;
  };
  // Pixels are sampled at their centres: x = 24 is sampled at 24.5, which is 8.5 from the circle's
  // centre and so on its rim, about half covered. A feather of 6 spreads the rim of a circle of
  // radius 8 from 5 to 11, so about 6.5 out leaves three quarters and 9.5 out one quarter. The
  // corner case probes (31, 1) because x = -1 on row 2 would have the same index.
  const Case cases[] = {
      {"circle centre", &circle, 16, 16, 255},
      {"circle just inside", &circle, 23, 16, 255},
      {"circle rim, half covered", &circle, 24, 16, 128},
      {"circle outside", &circle, 26, 16, 0},
      {"ellipse along its long axis", &ellipse, 24, 16, 255},
      {"ellipse beyond its short axis", &ellipse, 16, 22, 0},
      {"ring hole", &ring, 16, 16, 0},
      {"ring on the rim", &ring, 25, 15, 255},
      {"ring outside", &ring, 29, 16, 0},
      {"rounded rect cut corner", &rounded, 5, 5, 0},
      {"rounded rect edge", &rounded, 16, 4, 255},
      {"rounded rect centre", &rounded, 16, 16, 255},
      {"frame inside", &frame, 16, 16, 0},
      {"frame edge", &frame, 16, 4, 255},
      {"frame outside", &frame, 16, 1, 0},
      {"triangle centroid", &clockwise, 16, 12, 255},
      {"triangle beside its apex", &clockwise, 6, 26, 0},
      {"other winding centroid", &counter, 16, 12, 255},
      {"other winding outside", &counter, 6, 26, 0},
      {"tapered stroke, its wide end", &tapered, 25, 20, 255},
      {"tapered stroke, its narrow end", &tapered, 5, 19, 0},
      {"tapered stroke, round past its end", &tapered, 29, 16, 255},
      {"cut by the buffer's corner", &corner, 0, 0, 255},
      {"not wrapped onto the row's far end", &corner, 31, 1, 0},
      {"a wide feather softens inside the rim", &blurred, 22, 16, 191},
      {"and reaches beyond it", &blurred, 25, 16, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBuffer buf = Clear(32, 32);
    (*c.paint)(buf);
    // The tolerance leaves room for how a rim is approximated, yet still tells half coverage (88
    // to 168) from none and from full.
    EXPECT_NEAR(AlphaAt(buf, c.x, c.y), c.alpha, 40);
  }
}

// A 32 x 32 canvas with the art origin in the middle and 8 pixels per unit, y up: art (0, 1) is
// pixel (16, 8).
TEST(Paint, CanvasShapesCombineInArtSpaceWithYUp) {
  const Color white{1, 1, 1, 1};
  const P::Shape disc = P::Circle({0, 0}, 1);
  struct Case {
    const char* name;
    P::Shape shape;
    P::Shape clip;
    int x, y;
    int alpha;
  };
  // At 8 pixels per unit a radius of 1.0625 is 8.5 pixels, so the rim passes through the centre of
  // pixel 24. Growing 0.5 by 0.25 reaches 6 pixels, which takes in pixel 21 at 5.5 from the
  // middle. A null clip leaves the shape whole.
  const Case cases[] = {
      {"a rim through a pixel's centre half covers it", P::Circle({0, 0}, 1.0625f), nullptr, 24, 16,
       128},
      {"y is up: the top half", P::Box({0, 1}, {1, 0.5f}), nullptr, 16, 6, 255},
      {"y is up: not the bottom half", P::Box({0, 1}, {1, 0.5f}), nullptr, 16, 25, 0},
      {"a capsule's round end", P::Capsule({-1, 0}, {1, 0}, 0.5f), nullptr, 27, 16, 255},
      {"an ellipse's long axis", P::Ellipse({0, 0}, {1.5f, 0.5f}), nullptr, 27, 16, 255},
      {"a triangle", P::Triangle({-1, 0}, {1, 0}, {0, 1.5f}), nullptr, 16, 10, 255},
      {"union, the second shape", P::Union(disc, P::Circle({1.5f, 1.5f}, 0.3f)), nullptr, 28, 4,
       255},
      {"subtract leaves a hole", P::Subtract(disc, P::Circle({0, 0}, 0.5f)), nullptr, 16, 16, 0},
      {"subtract keeps the rest", P::Subtract(disc, P::Circle({0, 0}, 0.5f)), nullptr, 22, 16, 255},
      {"intersect with a half plane", P::Intersect(disc, P::Above(0)), nullptr, 16, 20, 0},
      {"grown by a quarter unit", P::Grow(P::Circle({0, 0}, 0.5f), 0.25f), nullptr, 21, 16, 255},
      {"clipped away", disc, P::RightOf(0), 12, 16, 0},
      {"inside the clip", disc, P::RightOf(0), 20, 16, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBuffer buf;
    // The buffer starts empty, and the canvas gives it its size before anything is filled.
    P::Canvas canvas(buf, 32, 32, {16, 16}, 8);
    canvas.clip = c.clip;
    canvas.Fill(c.shape, white);
    EXPECT_NEAR(AlphaAt(buf, c.x, c.y), c.alpha, 40);
  }

  // A shade is asked at each pixel's art position: a gradient from left to right.
  PixelBuffer buf;
  P::Canvas canvas(buf, 32, 32, {16, 16}, 8);
  // The box extends 2 units each way from its centre and so covers the whole canvas. Pixel 1 is
  // sampled at art x = -1.81, where the mix is about 5 percent blue, so red is about 243.
  canvas.Fill(P::Box({0, 0}, {2, 2}), [](Vec2 p) {
    return P::Mix({1, 0, 0, 1}, {0, 0, 1, 1}, (p.x + 2) / 4);
  });
  EXPECT_GT(BytesOf(buf.rgba[16 * 32 + 1])[0], 240);
  EXPECT_GT(BytesOf(buf.rgba[16 * 32 + 30])[2], 240);
}

TEST(Paint, SpritesPaintIntoAClearBufferOfTheirSize) {
  std::vector<std::uint32_t> seen;
  engine::Sprite s = P::MakeSprite("probe", 3, 2, 16,
                                   [&](PixelBuffer& buf) {
                                     // A copy taken before the write below, so it holds what the
                                     // painter was given.
                                     seen = buf.rgba;
                                     buf.rgba[0] = 7;
                                   },
                                   {0.5f, 1});
  // Both the size and the contents are wrong on purpose: the sprite must resize the buffer to 3 x
  // 2 and clear it before its painter runs.
  PixelBuffer buf{9, 9, std::vector<std::uint32_t>(81, 0xffffffffu)};  // whatever it was given
  s->paint(buf);
  EXPECT_EQ(seen, std::vector<std::uint32_t>(6, 0u));
  EXPECT_EQ(buf.width, 3);
  EXPECT_EQ(buf.height, 2);
  EXPECT_EQ(buf.rgba[0], 7u);
  EXPECT_EQ(s->pivot, (Vec2{0.5f, 1}));
  EXPECT_EQ(s->pixelsPerUnit, 16);
}

// Mirroring turns each row round, not the picture upside down; fading scales alpha from the top
// row's factor to the bottom's.
TEST(Paint, MirrorAndFadeWorkRowByRow) {
  const std::uint32_t a = P::Pack({1, 0, 0, 1}), b = P::Pack({0, 1, 0, 1}),
                      c = P::Pack({0, 0, 1, 1});
  // Two rows of three. The second has a clear pixel in its middle, which stays in place when the
  // row is turned round.
  PixelBuffer buf{3, 2, {a, b, c, c, 0u, a}};
  P::MirrorX(buf);
  EXPECT_EQ(buf.rgba, (std::vector<std::uint32_t>{c, b, a, a, 0u, c}));

  // With two rows the top one gets factor 1 and the bottom one 0.5, so index 3, the first pixel of
  // the bottom row, drops from 255 to 128.
  P::FadeRows(buf, 1, 0.5f);
  EXPECT_EQ(BytesOf(buf.rgba[0]), (Bytes{0, 0, 255, 255}));
  EXPECT_EQ(BytesOf(buf.rgba[3]), (Bytes{255, 0, 0, 128})) << "colour kept, alpha halved";
}

}  // namespace
