#pragma once
// Marks an element of the match's HUD that the things drawn over the arena keep clear of: the
// pause button, the boost meter, the clock, the leaderboard, the minimap. Enemy labels fade
// under them and danger arrows stop short of them.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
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

  static void ResetStatics() {
    shown_.clear();
    rects_.clear();
    boxed_ = false;
    rectsFrame_ = -1;
    rectsEngine_ = nullptr;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline std::vector<HudKeepOut*> shown_;
  static inline std::vector<engine::Rect> rects_;
  // The box around rects_, from the smallest left and bottom edges to the largest right and top
  // ones as Covers works them out: a point outside it, grown by a margin, is in none of them.
  static inline float left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
  static inline bool boxed_ = false;  // some rectangle is in the box
  static inline long rectsFrame_ = -1;
  static inline const engine::Engine* rectsEngine_ = nullptr;
};

}  // namespace deepfin
