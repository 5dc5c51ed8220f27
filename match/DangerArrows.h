#pragma once
// Arrows at the edge of the screen pointing at the dangerous fish (bigger than the player)
// that are near but out of view, the nearest first, as many as the pool holds. An arrow stands
// on a frame inset from the screen's edge on the line from the screen's centre to its fish,
// drawn in nearer to the centre where that line would put it under the HUD (HudKeepOut); it
// grows fainter the farther its fish is. The arrows come from a pool made with them, so a frame
// allocates nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace deepfin {

class DangerArrows : public engine::Behaviour {
 public:
  static constexpr int kMostArrows = 8;
  std::vector<engine::Ref<engine::Image>> arrows;  // the pool, at most kMostArrows
  // pointing[i] points i x 360 / size degrees counter-clockwise from the right.
  std::vector<engine::Sprite> pointing;
  // A fish counts as near within this many half-widths of the view from the view's centre.
  float reach = 2.2f;
  float edgeInset = 30;  // canvas units from the screen's edge to an arrow's centre

  int shownArrows() const { return shown_; }

  // Where an arrow goes on screen for a fish seen at `target`: on the border of `frame` (a
  // rectangle about the screen's centre) along the line from the frame's centre to `target`,
  // then drawn in along that line out of every rectangle of `keepOut` grown by `margin`.
  static engine::Vec2 ArrowPoint(engine::Rect frame, engine::Vec2 target,
                                 const std::vector<engine::Rect>& keepOut, engine::Vec2 margin);

 protected:
  void PresentUpdate() override;

 private:
  int shown_ = 0;
};

}  // namespace deepfin
