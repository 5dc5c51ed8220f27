/*
 * Redraws the whole map each drawn frame from the live scene. The roster only lists the fish;
 * level, position and life are read from each one's Stats at that moment. World positions are
 * scaled by the generator's ranges into the area's rectangle, and dots are taken from the front of
 * the pool. When the area, generator or roster is missing, the markers keep their last state.
 */
#include "match/Minimap.h"

#include <algorithm>

#include "arena/EnemyGenerator.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "match/ArenaRoster.h"
#include "match/GameManager.h"

namespace deepfin {

void Minimap::PresentUpdate() {
  engine::RectTransform* map = area.get();
  const EnemyGenerator* gen = EnemyGenerator::instance.get();
  const ArenaRoster* roster = ArenaRoster::instance.get();
  const PlayerStat* player = GameManager::playerStats.get();
  if (!map || !gen || !roster) return;
  const engine::Vec2 x = gen->xCoords, y = gen->yCoords;
  // Each range runs from x (low) to y (high). The negated test also rejects NaN, and it keeps the
  // divisors in onMap above zero.
  if (!(x.y > x.x) || !(y.y > y.x)) return;
  const engine::Vec2 size = map->sizeDelta;
  // A world point on the map, clamped to its rectangle.
  auto onMap = [&](engine::Vec3 p) {
    return engine::Vec2{engine::Clamp01((p.x - x.x) / (x.y - x.x)) * size.x,
                        engine::Clamp01((p.y - y.x) / (y.y - y.x)) * size.y};
  };

  // Without a player the threshold is 0, so living fish of any positive level count as dangers.
  const float playerLevel = player ? player->Level() : 0;
  int used = 0;
  for (const ArenaRoster::Fish& f : roster->fish()) {
    if (used == static_cast<int>(dots.size())) break;
    const Stats* s = f.stats.get();
    if (f.player || !s || !s->gameObject().activeInHierarchy() || s->IsDead()) continue;
    if (!(s->Level() > playerLevel)) continue;  // the player wins ties: not a danger
    engine::Image* dot = dots[static_cast<std::size_t>(used)].get();
    if (!dot) continue;
    ++used;
    dot->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition =
        onMap(s->transform().position());
    if (!dot->enabled()) dot->SetEnabled(true);
  }
  // Switches off dots left over from a frame with more dangers.
  for (std::size_t i = static_cast<std::size_t>(used); i < dots.size(); ++i)
    if (engine::Image* dot = dots[i].get(); dot && dot->enabled()) dot->SetEnabled(false);
  shown_ = used;

  if (engine::RectTransform* p = playerDot.get()) {
    const bool alive = player && player->gameObject().activeInHierarchy();
    if (alive) p->anchoredPosition = onMap(player->transform().position());
  }
  if (engine::RectTransform* v = view.get()) {
    if (const engine::Camera* cam = engine::Camera::main(engine())) {
      const engine::Vec3 c = cam->transform().position();
      const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
      // The corners are clamped separately, so at the arena's edge the frame shrinks instead of
      // sticking out. With a range of 0 to 100 on a 200-wide map, a camera at 10 with halfW 20
      // gives 0 and 60: centre 30, width 60.
      const engine::Vec2 lo = onMap({c.x - halfW, c.y - halfH, 0});
      const engine::Vec2 hi = onMap({c.x + halfW, c.y + halfH, 0});
      v->anchoredPosition = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
      v->sizeDelta = {hi.x - lo.x, hi.y - lo.y};
    }
  }
}

}  // namespace deepfin
