#pragma once
// A small map of the arena in a corner of the HUD: the arena's rectangle (EnemyGenerator's
// xCoords and yCoords), the part of it the camera shows, the player, and every fish bigger
// than the player as a red dot. The dots come from a pool made with the map, so a frame
// allocates nothing; past the pool's size the rest go unshown.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace deepfin {

class Minimap : public engine::Behaviour {
 public:
  // The arena on screen; the markers below are its children, anchored at its bottom left.
  engine::Ref<engine::RectTransform> area;
  engine::Ref<engine::RectTransform> playerDot;
  engine::Ref<engine::RectTransform> view;  // the camera's view, drawn as a faint frame
  std::vector<engine::Ref<engine::Image>> dots;

  // Red dots shown at the last frame.
  int shownDots() const { return shown_; }

 protected:
  void PresentUpdate() override;

 private:
  int shown_ = 0;
};

}  // namespace deepfin
