#include "match/HudKeepOut.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace deepfin {

void HudKeepOut::OnEnable() {
  if (std::find(shown_.begin(), shown_.end(), this) == shown_.end()) shown_.push_back(this);
  rectsFrame_ = -1;
}

void HudKeepOut::OnDisable() {
  std::erase(shown_, this);
  rectsFrame_ = -1;
}

void HudKeepOut::OnDestroy() {
  std::erase(shown_, this);
  rectsFrame_ = -1;
}

const std::vector<engine::Rect>& HudKeepOut::ScreenRects(engine::Engine& e) {
  if (rectsEngine_ == &e && rectsFrame_ == e.time().frameCount) return rects_;
  rectsEngine_ = &e;
  rectsFrame_ = e.time().frameCount;
  rects_.clear();
  for (const HudKeepOut* k : shown_)
    if (const auto* rt = k->gameObject().GetComponent<engine::RectTransform>())
      rects_.push_back(rt->ScreenRect());
  return rects_;
}

bool HudKeepOut::Covers(engine::Engine& e, engine::Vec2 screen, engine::Vec2 margin) {
  for (const engine::Rect& r : ScreenRects(e))
    if (screen.x >= r.x - margin.x && screen.x <= r.x + r.width + margin.x &&
        screen.y >= r.y - margin.y && screen.y <= r.y + r.height + margin.y)
      return true;
  return false;
}

}  // namespace deepfin
