/*
 * Keeps a list of the enabled keep-outs and answers, from rectangles cached per frame and engine,
 * whether a screen point falls under one. Enabling, disabling or destroying a keep-out drops the
 * cache, so a change in mid-frame counts at the next question.
 */
#include "match/HudKeepOut.h"

#include <algorithm>
#include <cmath>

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
  // The list holds raw pointers, so one left behind would dangle; erasing again after OnDisable
  // does no harm.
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
  // A rectangle with an edge that is not a number covers nothing, and stays out of the box.
  boxed_ = false;
  for (const engine::Rect& r : rects_) {
    const float right = r.x + r.width, top = r.y + r.height;
    if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(right) || std::isnan(top)) continue;
    // The first usable rectangle sets the box and later ones widen it, so values from an earlier
    // frame never leak in.
    left_ = boxed_ ? std::min(left_, r.x) : r.x;
    bottom_ = boxed_ ? std::min(bottom_, r.y) : r.y;
    right_ = boxed_ ? std::max(right_, right) : right;
    top_ = boxed_ ? std::max(top_, top) : top;
    boxed_ = true;
  }
  return rects_;
}

bool HudKeepOut::Covers(engine::Engine& e, engine::Vec2 screen, engine::Vec2 margin) {
  // Has to come first: this call also refreshes the box tested next.
  const std::vector<engine::Rect>& rects = ScreenRects(e);
  // Most points asked about (the labels of fish far off screen) lie outside every keep-out.
  if (!boxed_ || !(screen.x >= left_ - margin.x && screen.x <= right_ + margin.x &&
                   screen.y >= bottom_ - margin.y && screen.y <= top_ + margin.y))
    return false;
  for (const engine::Rect& r : rects)
    if (screen.x >= r.x - margin.x && screen.x <= r.x + r.width + margin.x &&
        screen.y >= r.y - margin.y && screen.y <= r.y + r.height + margin.y)
      return true;
  return false;
}

}  // namespace deepfin
