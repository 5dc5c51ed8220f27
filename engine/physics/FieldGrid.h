#pragma once
// The resting field of a physics world: thousands of small circles (coins, gems and food) that
// stay where they were put, kept apart from the moving bodies in a uniform grid of square cells.
//
// Every circle has a slot, a place in one contiguous array that it keeps while it leaves the
// field and comes back (an item eaten and returned): leaving and entering only unlink and link
// the slot in its cell's list, and a circle placed elsewhere moves to another cell's list.
// Nothing is made or freed while the field is in play. Each entry into the field gets a new
// entry number, so an overlap found before the circle left is not taken for one found after.
//
// The grid covers the rectangle its circles have needed so far and grows (relinking every
// circle) when one is placed beyond it; circles far away or at positions that are not numbers
// share one list that every query walks.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class FieldGrid {
 public:
  using Slot = std::uint32_t;
  static constexpr Slot kNoSlot = 0xffffffffu;

  // `cellSize` in world units, about the size of what queries the field.
  explicit FieldGrid(float cellSize);

  // Enters a circle into the field with `owner` (any pointer the caller keeps with it): into
  // slot `reuse` when that is one of this field's slots that is out, else into a new slot, which
  // is returned.
  Slot Enter(Slot reuse, Vec2 centre, float radius, int layer, void* owner);
  // Takes the circle out of the field; its slot keeps its place for a later Enter.
  void Leave(Slot s);
  // The slot is no longer wanted: out of the field, and free for a new circle.
  void Release(Slot s);
  void Place(Slot s, Vec2 centre, float radius);
  void SetLayer(Slot s, int layer) { info_[s].layer = static_cast<std::uint8_t>(layer); }

  bool In(Slot s) const { return s < info_.size() && info_[s].cell != kUnlinked; }
  Vec2 Centre(Slot s) const { return {items_[s].x, items_[s].y}; }
  float Radius(Slot s) const { return items_[s].r; }
  int Layer(Slot s) const { return info_[s].layer; }
  void* Owner(Slot s) const { return info_[s].owner; }
  std::uint32_t Entry(Slot s) const { return info_[s].entry; }
  // A bit for every layer a circle has had in the field: none of them, no query need look.
  std::uint32_t Layers() const { return layers_; }
  std::size_t InCount() const { return inCount_; }
  // Whether the slot is linked where its centre puts it (for checks).
  bool LinkedWhereItIs(Slot s) const;

  // The cells a query over the box from `lo` to `hi` looks at: those that, grown by the largest
  // radius in the field, meet the box (and perhaps a row or column more). Empty for a box that
  // is empty, beyond the grid or not a number.
  struct Cells {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  };
  Cells CellsNear(Vec2 lo, Vec2 hi) const;

  // Calls `f(slot)` for every circle in the field in `cells`, and every circle on the far list:
  // every circle that may meet the box the cells were found for, and some that do not. Cells
  // row by row from the bottom, then the far list; the order within a cell is fixed by the
  // order circles came in.
  template <typename F>
  void Near(const Cells& cells, F&& f) const {
    if (inCount_ == 0) return;
    for (int y = cells.y0; y <= cells.y1; ++y) {
      const Slot* row = Row(y);
      for (int x = cells.x0; x <= cells.x1; ++x)
        for (Slot s = row[x]; s != kNoSlot; s = items_[s].next) f(s);
    }
    for (Slot s = heads_[FarList()]; s != kNoSlot; s = items_[s].next) f(s);
  }
  template <typename F>
  void Near(Vec2 lo, Vec2 hi, F&& f) const {
    Near(CellsNear(lo, hi), std::forward<F>(f));
  }

  // Fetch ahead what a Near over the cells will read: their heads, then (once those are in)
  // each one's first circle. Nothing changes.
  void PrefetchCells(const Cells& cells) const {
    for (int y = cells.y0; y <= cells.y1; ++y) {
      __builtin_prefetch(Row(y) + cells.x0);
      __builtin_prefetch(Row(y) + cells.x1);
    }
  }
  void PrefetchFirstCircles(const Cells& cells) const {
    for (int y = cells.y0; y <= cells.y1; ++y) {
      const Slot* row = Row(y);
      for (int x = cells.x0; x <= cells.x1; ++x)
        if (row[x] != kNoSlot) __builtin_prefetch(&items_[row[x]]);
    }
  }

 private:
  // What a query reads, together.
  struct Item {
    float x = 0, y = 0, r = 0;
    Slot next = kNoSlot;
  };
  struct Info {
    Slot prev = kNoSlot;
    std::uint32_t cell = kUnlinked;  // its list in heads_, or kUnlinked while out
    std::uint32_t entry = 0;
    std::uint8_t layer = 0;
    bool released = false;  // on the free list
    void* owner = nullptr;
  };
  static constexpr std::uint32_t kUnlinked = 0xffffffffu;

  std::uint32_t FarList() const { return static_cast<std::uint32_t>(heads_.size() - 1); }
  const Slot* Row(int y) const { return heads_.data() + static_cast<std::size_t>(y) * cols_; }
  // The list a circle at `p` belongs in, growing the grid if it lies beyond it.
  std::uint32_t ListFor(Vec2 p);
  std::uint32_t ListIn(Vec2 p) const;  // without growing: the far list beyond the grid
  void Link(Slot s, std::uint32_t list);
  void Unlink(Slot s);
  // Covers cell (cx, cy) too, with room around, and relinks every circle.
  void Grow(std::int64_t cx, std::int64_t cy);

  float cell_;
  float inverseCell_;
  float originCellX_ = 0, originCellY_ = 0;  // originX_ and originY_, for CellsNear
  // The grid: cols_ x rows_ cells from cell (originX_, originY_), in cells of the world.
  std::int64_t originX_ = 0, originY_ = 0;
  int cols_ = 0, rows_ = 0;
  // The first slot of each cell's list, row by row, then the far list's.
  std::vector<Slot> heads_;
  std::vector<Item> items_;
  std::vector<Info> info_;
  std::vector<Slot> free_;
  std::size_t inCount_ = 0;
  float maxRadius_ = 0;
  std::uint32_t layers_ = 0;
};

}  // namespace engine
