// The field's grid: what a query finds against every circle looked at one by one, through
// growth, moves, leaving and coming back, released slots, and places far away or not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/FieldGrid.h"

using engine::FieldGrid;
using engine::Vec2;

namespace {

struct Circle {
  Vec2 centre;
  float radius = 0;
  bool in = false;
};

// The slots whose circle meets the box, looked for in the grid and one by one.
std::set<FieldGrid::Slot> Found(const FieldGrid& grid, Vec2 lo, Vec2 hi) {
  std::set<FieldGrid::Slot> got;
  grid.Near(lo, hi, [&](FieldGrid::Slot s) {
    EXPECT_TRUE(grid.In(s));
    EXPECT_TRUE(got.insert(s).second) << "slot " << s << " twice";
  });
  return got;
}
bool Meets(const Circle& c, Vec2 lo, Vec2 hi) {
  return c.in && c.centre.x + c.radius >= lo.x && c.centre.x - c.radius <= hi.x &&
         c.centre.y + c.radius >= lo.y && c.centre.y - c.radius <= hi.y;
}

TEST(FieldGrid, QueriesFindEveryCircleThatMayMeetTheBoxThroughMovesAndReturns) {
  FieldGrid grid(4);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-150, 150), rad(0.1f, 0.6f), unit(0, 1);
  std::vector<Circle> circles;
  std::vector<FieldGrid::Slot> slots;
  // Laid row by row from one corner, as the arena's field is: the grid grows as it goes.
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < 60; ++col) {
      Circle c{{col * 2.5f - 40, row * 2.0f - 30}, rad(rng), true};
      slots.push_back(grid.Enter(FieldGrid::kNoSlot, c.centre, c.radius, 11, &c));
      circles.push_back(c);
    }
  for (std::size_t i = 0; i < slots.size(); ++i) ASSERT_EQ(slots[i], i);
  for (int round = 0; round < 200; ++round) {
    for (int k = 0; k < 40; ++k) {
      const std::size_t i = rng() % circles.size();
      Circle& c = circles[i];
      const float what = unit(rng);
      if (what < 0.3f && c.in) {
        grid.Leave(slots[i]);
        c.in = false;
      } else if (what < 0.6f && !c.in) {
        const std::uint32_t entry = grid.Entry(slots[i]);
        c = {{pos(rng), pos(rng)}, rad(rng), true};
        ASSERT_EQ(grid.Enter(slots[i], c.centre, c.radius, 11, &c), slots[i]) << "keeps its slot";
        EXPECT_NE(grid.Entry(slots[i]), entry) << "a new entry";
      } else {
        // Pulled a little, or thrown beyond the grid.
        c.centre = what < 0.95f ? c.centre + Vec2{unit(rng) - 0.5f, unit(rng) - 0.5f}
                                : Vec2{pos(rng) * 4, pos(rng) * 4};
        grid.Place(slots[i], c.centre, c.radius);
      }
      if (c.in) ASSERT_TRUE(grid.LinkedWhereItIs(slots[i]));
    }
    const Vec2 lo{pos(rng), pos(rng)};
    const Vec2 hi = lo + Vec2{unit(rng) * 12, unit(rng) * 12};
    const std::set<FieldGrid::Slot> got = Found(grid, lo, hi);
    for (std::size_t i = 0; i < circles.size(); ++i)
      if (Meets(circles[i], lo, hi)) EXPECT_TRUE(got.contains(slots[i])) << "slot " << i;
  }
  std::size_t in = 0;
  for (const Circle& c : circles) in += c.in;
  EXPECT_EQ(grid.InCount(), in);
}

TEST(FieldGrid, FarPlacesAndOddBoxesAreHandled) {
  FieldGrid grid(4);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const FieldGrid::Slot near = grid.Enter(FieldGrid::kNoSlot, {1, 1}, 0.3f, 11, nullptr);
  // Beyond what the grid may grow to, and places that are not numbers: on the far list, which
  // every query walks.
  const FieldGrid::Slot far = grid.Enter(FieldGrid::kNoSlot, {1e9f, -1e9f}, 0.3f, 11, nullptr);
  const FieldGrid::Slot odd = grid.Enter(FieldGrid::kNoSlot, {nan, 2}, 0.3f, 11, nullptr);
  const FieldGrid::Slot huge = grid.Enter(FieldGrid::kNoSlot, {3e6f, 3e6f}, 0.3f, 11, nullptr);
  for (FieldGrid::Slot s : {near, far, odd, huge}) EXPECT_TRUE(grid.LinkedWhereItIs(s));
  const std::set<FieldGrid::Slot> all{near, far, odd, huge};
  EXPECT_TRUE(Found(grid, {0, 0}, {2, 2}).contains(near));
  EXPECT_EQ(Found(grid, {-inf, -inf}, {inf, inf}), all);
  EXPECT_FALSE(Found(grid, {nan, nan}, {nan, nan}).contains(near));
  EXPECT_FALSE(Found(grid, {5, 5}, {-5, -5}).contains(near)) << "an empty box";

  // A released slot is out and is the next new circle's.
  grid.Release(far);
  grid.Release(far);
  EXPECT_FALSE(grid.In(far));
  EXPECT_EQ(grid.Enter(FieldGrid::kNoSlot, {2, 2}, 0.3f, 11, nullptr), far);
  EXPECT_NE(grid.Enter(FieldGrid::kNoSlot, {2, 2}, 0.3f, 11, nullptr), far) << "handed out once";
  EXPECT_EQ(grid.InCount(), 5u);
  EXPECT_EQ(grid.Layers(), 1u << 11);
}

}  // namespace
