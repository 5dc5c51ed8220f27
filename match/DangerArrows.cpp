/*
 * Each drawn frame picks the nearest fish of a higher level than the player that are outside the
 * camera's view but within reach, and gives each one a pooled arrow. PresentUpdate gathers them
 * into a small sorted array, then ArrowPoint turns each fish's screen position into a spot on the
 * inset frame, pulled towards the centre where a HudKeepOut rectangle is in the way. Arrows a
 * frame does not need are hidden, also when the player, camera, canvas or roster is absent.
 */
#include "match/DangerArrows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "match/ArenaRoster.h"
#include "match/GameManager.h"
#include "match/HudKeepOut.h"

namespace deepfin {

engine::Vec2 DangerArrows::ArrowPoint(engine::Rect frame, engine::Vec2 target,
                                      const std::vector<engine::Rect>& keepOut,
                                      engine::Vec2 margin) {
  const engine::Vec2 c = frame.center();
  const engine::Vec2 d = target - c;
  const float inf = std::numeric_limits<float>::infinity();
  // t scales d to the frame's border, and the side met first (the smaller factor) wins. In a frame
  // 800 by 400 with d = (800, 100), tx is 0.5 and ty is 2, so the arrow stands at the centre plus
  // (400, 50), on the right side.
  const float tx = d.x != 0 ? frame.width * 0.5f / std::fabs(d.x) : inf;
  const float ty = d.y != 0 ? frame.height * 0.5f / std::fabs(d.y) : inf;
  float t = std::min(tx, ty);
  if (!(t < inf)) return c;  // the target is the centre
  // Twice over: leaving one rectangle can land the arrow in another.
  for (int pass = 0; pass < 2; ++pass) {
    for (const engine::Rect& k : keepOut) {
      const float x0 = k.x - margin.x, x1 = k.x + k.width + margin.x;
      const float y0 = k.y - margin.y, y1 = k.y + k.height + margin.y;
      const engine::Vec2 p = c + d * t;
      if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) continue;
      // Where the line from the centre enters the rectangle; the arrow stops just before it.
      auto enter = [](float from, float step, float lo, float hi) {
        if (step == 0) return -std::numeric_limits<float>::infinity();
        return std::min((lo - from) / step, (hi - from) / step);
      };
      // The line is inside the rectangle only once it is within both spans, so the later of the
      // two entries counts. An s of 0 or less means the centre itself lies in the grown rectangle,
      // and t stays as it was.
      const float s = std::max(enter(c.x, d.x, x0, x1), enter(c.y, d.y, y0, y1));
      if (s > 0) t = std::min(t, s * 0.98f);
    }
  }
  return c + d * t;
}

void DangerArrows::PresentUpdate() {
  const ArenaRoster* roster = ArenaRoster::instance.get();
  const PlayerStat* player = GameManager::playerStats.get();
  const engine::Camera* cam = engine::Camera::main(engine());
  auto* self = gameObject().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = self ? self->canvas() : nullptr;
  // The threats array has kMostArrows slots, so a longer list of arrows must not raise the limit;
  // hideFrom still covers the extra arrows.
  std::size_t pool = std::min(arrows.size(), static_cast<std::size_t>(kMostArrows));
  shown_ = 0;
  auto hideFrom = [&](std::size_t i) {
    for (; i < arrows.size(); ++i)
      if (engine::Image* a = arrows[i].get(); a && a->enabled()) a->SetEnabled(false);
  };
  if (!roster || !player || !cam || !canvas || pool == 0 ||
      !player->gameObject().activeInHierarchy()) {
    hideFrom(0);
    return;
  }

  // The nearest dangerous fish out of view, nearest first.
  const engine::Vec3 centre = cam->transform().position();
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  const float near = reach * halfW;
  struct Threat {
    const Stats* stats;
    float distance;
  };
  std::array<Threat, kMostArrows> threats{};
  std::size_t found = 0;
  const float playerLevel = player->Level();
  for (const ArenaRoster::Fish& f : roster->fish()) {
    const Stats* s = f.stats.get();
    // The level first: it is on the fish's stats, read already, and rules out most of them
    // before their objects are looked at.
    if (f.player || !s || !(s->Level() > playerLevel) || s->IsDead()) continue;
    if (!s->gameObject().activeInHierarchy()) continue;
    const engine::Vec3 p = s->transform().position();
    if (std::fabs(p.x - centre.x) < halfW && std::fabs(p.y - centre.y) < halfH) continue;
    const float dist = std::hypot(p.x - centre.x, p.y - centre.y);
    if (!(dist <= near)) continue;
    // Insertion into the few nearest kept so far.
    std::size_t at = std::min(found, pool);
    // Farther entries move back one slot, and the last drops out when the pool is full. With a
    // pool of 2 holding distances 5 and 9, a fish at 7 pushes out the 9 and leaves 5 and 7.
    while (at > 0 && threats[at - 1].distance > dist) {
      if (at < pool) threats[at] = threats[at - 1];
      --at;
    }
    if (at < pool) {
      threats[at] = {s, dist};
      found = std::min(found + 1, pool);
    }
  }

  const float scale = canvas->scaleFactor();
  const float w = cam->pixelWidth(), h = cam->pixelHeight();
  const float inset = edgeInset * scale;
  const engine::Rect frame{inset, inset, std::max(0.0f, w - 2 * inset),
                           std::max(0.0f, h - 2 * inset)};
  const std::vector<engine::Rect>& keepOut = HudKeepOut::ScreenRects(engine());
  for (std::size_t i = 0; i < found; ++i) {
    engine::Image* arrow = arrows[i].get();
    if (!arrow) continue;
    const engine::Vec3 seen = cam->WorldToScreenPoint(threats[i].stats->transform().position());
    auto* rt = arrow->gameObject().GetComponent<engine::RectTransform>();
    // Half the arrow's size in pixels is the margin, so the whole picture clears the HUD and not
    // just its centre.
    const engine::Vec2 half = rt ? rt->sizeDelta * (0.5f * scale) : engine::Vec2{};
    const engine::Vec2 at = ArrowPoint(frame, {seen.x, seen.y}, keepOut, half);
    if (rt) rt->anchoredPosition = at / scale;
    if (!pointing.empty()) {
      const float turn = std::atan2(seen.y - h * 0.5f, seen.x - w * 0.5f);
      const float step = 2 * engine::kPi / static_cast<float>(pointing.size());
      // Negative angles come out as negative indices and are wrapped. With 8 sprites a fish
      // straight below has a turn of -90 degrees, giving -2, then 6, the sprite for 270 degrees.
      auto k = static_cast<long>(std::lround(turn / step)) % static_cast<long>(pointing.size());
      if (k < 0) k += static_cast<long>(pointing.size());
      arrow->sprite = pointing[static_cast<std::size_t>(k)];
    }
    // Full at the view's edge, fading to a third at the edge of reach.
    const float edge = std::min(halfW, halfH);
    // With half extents 16 and 9 and a reach of 2.2, near is 35.2 and edge is 9, so a fish at 22.1
    // gives 0.5 and an alpha of 0.675. The floor of 0.001 avoids dividing by zero.
    const float far = engine::Clamp01((threats[i].distance - edge) / std::max(1e-3f, near - edge));
    arrow->color.a = 1 - 0.65f * far;
    if (!arrow->enabled()) arrow->SetEnabled(true);
    ++shown_;
  }
  hideFrom(found);
}

}  // namespace deepfin
