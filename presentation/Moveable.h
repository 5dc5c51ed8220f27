#pragma once
// A field item that the magnet bonus pulls towards a fish. The item eases towards the target
// (game time) and, when it is deactivated (eaten, collected), goes back to where it stood before
// the first pull, so the field keeps its layout.

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace deepfin {

class Moveable : public engine::Behaviour {
 public:
  // World position before the pull; meaningful while defaultPosition is set.
  engine::Vec3 position;
  bool defaultPosition = false;

  // Starts pulling towards `target`, following it as it moves; ignored while hidden or switched
  // off. A second pull before the item went back replaces the first but keeps the place
  // remembered by the first.
  void MoveToTarget(engine::Transform& target);
  // Room for `n` pulls running at once, of any items (they share their blocks with every other
  // timed sequence of that size): made at the start of a match, so a pull allocates nothing.
  void ReservePulls(std::size_t n);

 protected:
  void OnDisable() override;

 private:
  engine::Sequence Pull(engine::Ref<engine::Transform> target);
  std::uint64_t pull_ = 0;
};

}  // namespace deepfin
