/*
 * Keeps, for each engine, a list of the enabled HUD elements that must stay uncovered, and answers
 * where they are on screen. Enabling, disabling and destroying an element edit the list and drop
 * the cached rectangles; the next query in ScreenRects works them out again with the box around
 * them, which Covers uses to turn away far points cheaply.
 */
#include "match/HudKeepOut.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace deepfin {

void HudKeepOut::OnEnable() {
  Shown& s = shown_.Of(engine());
  if (std::find(s.keepOuts.begin(), s.keepOuts.end(), this) == s.keepOuts.end())
    s.keepOuts.push_back(this);
  // No frame has this number, so a query later in the same frame sees the change.
  s.rectsFrame = -1;
}

void HudKeepOut::OnDisable() {
  Shown& s = shown_.Of(engine());
  std::erase(s.keepOuts, this);
  s.rectsFrame = -1;
}

void HudKeepOut::OnDestroy() {
  Shown& s = shown_.Of(engine());
  // The list holds plain pointers, so a destroyed element left in it would dangle.
  std::erase(s.keepOuts, this);
  s.rectsFrame = -1;
}

const std::vector<engine::Rect>& HudKeepOut::ScreenRects(engine::Engine& e) {
  Shown& s = shown_.Of(e);
  if (s.rectsFrame == e.time().frameCount) return s.rects;
  s.rectsFrame = e.time().frameCount;
  s.rects.clear();
  for (const HudKeepOut* k : s.keepOuts)
    if (const auto* rt = k->gameObject().GetComponent<engine::RectTransform>())
      s.rects.push_back(rt->ScreenRect());
  // A rectangle with an edge that is not a number covers nothing, and stays out of the box.
  s.boxed = false;
  for (const engine::Rect& r : s.rects) {
    const float right = r.x + r.width, top = r.y + r.height;
    if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(right) || std::isnan(top)) continue;
    s.left = s.boxed ? std::min(s.left, r.x) : r.x;
    s.bottom = s.boxed ? std::min(s.bottom, r.y) : r.y;
    s.right = s.boxed ? std::max(s.right, right) : right;
    s.top = s.boxed ? std::max(s.top, top) : top;
    s.boxed = true;
  }
  return s.rects;
}

bool HudKeepOut::Covers(engine::Engine& e, engine::Vec2 screen, engine::Vec2 margin) {
  // This call comes first because it also refreshes the box read from s below.
  const std::vector<engine::Rect>& rects = ScreenRects(e);
  const Shown& s = shown_.Of(e);
  // Most points asked about (the labels of fish far off screen) lie outside every keep-out.
  if (!s.boxed || !(screen.x >= s.left - margin.x && screen.x <= s.right + margin.x &&
                    screen.y >= s.bottom - margin.y && screen.y <= s.top + margin.y))
    return false;
  for (const engine::Rect& r : rects)
    if (screen.x >= r.x - margin.x && screen.x <= r.x + r.width + margin.x &&
        screen.y >= r.y - margin.y && screen.y <= r.y + r.height + margin.y)
      return true;
  return false;
}

}  // namespace deepfin
