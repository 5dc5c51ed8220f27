#pragma once
// Marks an element of the match's HUD that the things drawn over the arena keep clear of: the
// pause button, the boost meter, the clock, the leaderboard, the minimap. Enemy labels fade
// under them and danger arrows stop short of them.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/ui/Ui.h"

namespace engine {
class Engine;
}

namespace deepfin {

class HudKeepOut : public engine::Behaviour {
 public:
  // The screen rectangles (pixels, origin bottom left) of every keep-out shown now, worked out
  // once a frame.
  static const std::vector<engine::Rect>& ScreenRects(engine::Engine& e);
  // Whether `screen` lies in a keep-out grown by `margin` pixels on each side.
  static bool Covers(engine::Engine& e, engine::Vec2 screen, engine::Vec2 margin);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The keep-outs shown in one engine, and their rectangles as worked out in its frame
  // `rectsFrame`.
  struct Shown {
    std::vector<HudKeepOut*> keepOuts;
    std::vector<engine::Rect> rects;
    // The box around `rects`, from the smallest left and bottom edges to the largest right and
    // top ones as Covers works them out: a point outside it, grown by a margin, is in none.
    float left = 0, bottom = 0, right = 0, top = 0;
    bool boxed = false;  // some rectangle is in the box
    long rectsFrame = -1;
  };
  static inline const engine::EngineStatic<Shown> shown_;
};

}  // namespace deepfin
