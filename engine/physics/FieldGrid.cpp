#include "engine/physics/FieldGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The grid grows to at most this many cells (4 bytes each); circles beyond go on the far list.
constexpr std::int64_t kMaxCells = std::int64_t{1} << 21;
// Cells of room added around what the circles need when the grid grows, at least.
constexpr std::int64_t kGrowRoom = 8;
// World cells beyond this (in either direction) are far, whatever the grid's size.
constexpr double kFarCell = 1e8;

// The world cell of a coordinate, or false when it is far or not a number.
bool CellOf(float v, float cell, std::int64_t& c) {
  const double f = std::floor(static_cast<double>(v) / cell);
  if (!(f > -kFarCell && f < kFarCell)) return false;
  c = static_cast<std::int64_t>(f);
  return true;
}

}  // namespace

FieldGrid::FieldGrid(float cellSize) : cell_(cellSize > 0 ? cellSize : 1), inverseCell_(1 / cell_) {
  heads_.assign(1, kNoSlot);  // the far list alone
}

FieldGrid::Slot FieldGrid::Enter(Slot reuse, Vec2 centre, float radius, int layer, void* owner) {
  Slot s = reuse;
  if (s >= info_.size() || In(s) || info_[s].released) {
    if (!free_.empty()) {
      s = free_.back();
      free_.pop_back();
      info_[s].released = false;
    } else {
      s = static_cast<Slot>(items_.size());
      items_.emplace_back();
      info_.emplace_back();
    }
  }
  Info& in = info_[s];
  in.owner = owner;
  in.layer = static_cast<std::uint8_t>(layer);
  ++in.entry;
  layers_ |= 1u << (layer & 31);
  items_[s].x = centre.x;
  items_[s].y = centre.y;
  items_[s].r = radius;
  maxRadius_ = std::max(maxRadius_, radius);
  Link(s, ListFor(centre));
  ++inCount_;
  return s;
}

void FieldGrid::Leave(Slot s) {
  if (!In(s)) return;
  Unlink(s);
  info_[s].owner = nullptr;
  --inCount_;
}

void FieldGrid::Release(Slot s) {
  if (s >= info_.size()) return;
  Leave(s);
  if (info_[s].released) return;
  info_[s].released = true;
  free_.push_back(s);
}

void FieldGrid::Place(Slot s, Vec2 centre, float radius) {
  Item& it = items_[s];
  it.x = centre.x;
  it.y = centre.y;
  it.r = radius;
  maxRadius_ = std::max(maxRadius_, radius);
  if (!In(s)) return;
  const std::uint32_t list = ListFor(centre);
  if (list == info_[s].cell) return;
  Unlink(s);
  Link(s, list);
}

bool FieldGrid::LinkedWhereItIs(Slot s) const {
  if (!In(s)) return false;
  if (info_[s].cell != ListIn(Centre(s))) return false;
  for (Slot k = heads_[info_[s].cell]; k != kNoSlot; k = items_[k].next)
    if (k == s) return true;
  return false;
}

std::uint32_t FieldGrid::ListIn(Vec2 p) const {
  std::int64_t cx, cy;
  if (!CellOf(p.x, cell_, cx) || !CellOf(p.y, cell_, cy)) return FarList();
  cx -= originX_;
  cy -= originY_;
  if (cx < 0 || cy < 0 || cx >= cols_ || cy >= rows_) return FarList();
  return static_cast<std::uint32_t>(cy * cols_ + cx);
}

std::uint32_t FieldGrid::ListFor(Vec2 p) {
  std::int64_t cx, cy;
  if (!CellOf(p.x, cell_, cx) || !CellOf(p.y, cell_, cy)) return FarList();
  if (cx < originX_ || cy < originY_ || cx >= originX_ + cols_ || cy >= originY_ + rows_)
    Grow(cx, cy);
  return ListIn(p);
}

void FieldGrid::Link(Slot s, std::uint32_t list) {
  Info& in = info_[s];
  in.cell = list;
  in.prev = kNoSlot;
  items_[s].next = heads_[list];
  if (heads_[list] != kNoSlot) info_[heads_[list]].prev = s;
  heads_[list] = s;
}

void FieldGrid::Unlink(Slot s) {
  Info& in = info_[s];
  const Slot next = items_[s].next;
  if (in.prev == kNoSlot)
    heads_[in.cell] = next;
  else
    items_[in.prev].next = next;
  if (next != kNoSlot) info_[next].prev = in.prev;
  items_[s].next = kNoSlot;
  in.prev = kNoSlot;
  in.cell = kUnlinked;
}

void FieldGrid::Grow(std::int64_t cx, std::int64_t cy) {
  std::int64_t x0 = cx, y0 = cy, x1 = cx + 1, y1 = cy + 1;  // [x0, x1) x [y0, y1)
  if (cols_ > 0) {
    x0 = std::min(x0, originX_);
    y0 = std::min(y0, originY_);
    x1 = std::max(x1, originX_ + cols_);
    y1 = std::max(y1, originY_ + rows_);
  }
  // Half as much again on every side, so a field laid out row by row grows a few times only.
  const std::int64_t padX = std::max(kGrowRoom, (x1 - x0) / 2);
  const std::int64_t padY = std::max(kGrowRoom, (y1 - y0) / 2);
  x0 -= padX;
  x1 += padX;
  y0 -= padY;
  y1 += padY;
  if ((x1 - x0) * (y1 - y0) > kMaxCells) {
    // Too wide: the grid stays as it is if it holds anything, and the rest goes far.
    if (cols_ > 0) return;
    x0 = cx - kGrowRoom;
    y0 = cy - kGrowRoom;
    x1 = cx + kGrowRoom;
    y1 = cy + kGrowRoom;
  }
  originX_ = x0;
  originY_ = y0;
  originCellX_ = static_cast<float>(x0);
  originCellY_ = static_cast<float>(y0);
  cols_ = static_cast<int>(x1 - x0);
  rows_ = static_cast<int>(y1 - y0);
  heads_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_) + 1, kNoSlot);
  for (Slot s = 0; s < items_.size(); ++s) {
    if (info_[s].cell == kUnlinked) continue;
    info_[s].cell = kUnlinked;
    Link(s, ListIn(Centre(s)));
  }
}

FieldGrid::Cells FieldGrid::CellsNear(Vec2 lo, Vec2 hi) const {
  Cells c;
  if (cols_ == 0 || inCount_ == 0) return c;
  // In cells from the grid's corner. Truncation floors what is not below 0, and what is below
  // is clamped to the first cell anyway (a cell more than needed at worst).
  const float r = maxRadius_;
  const float x0 = (lo.x - r) * inverseCell_ - originCellX_;
  const float y0 = (lo.y - r) * inverseCell_ - originCellY_;
  const float x1 = (hi.x + r) * inverseCell_ - originCellX_;
  const float y1 = (hi.y + r) * inverseCell_ - originCellY_;
  // Not a number fails every comparison: no cells.
  if (!(x1 >= 0 && y1 >= 0 && x0 < static_cast<float>(cols_) && y0 < static_cast<float>(rows_) &&
        x0 <= x1 && y0 <= y1))
    return c;
  c.x0 = x0 > 0 ? static_cast<int>(x0) : 0;
  c.y0 = y0 > 0 ? static_cast<int>(y0) : 0;
  c.x1 = x1 < static_cast<float>(cols_ - 1) ? static_cast<int>(x1) : cols_ - 1;
  c.y1 = y1 < static_cast<float>(rows_ - 1) ? static_cast<int>(y1) : rows_ - 1;
  return c;
}

}  // namespace engine
