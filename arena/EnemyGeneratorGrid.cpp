// The Tap level grid of EnemyGenerator: columns of enemies from left to right, growing in
// number and strength, the boss behind the last one, and the camera's opening.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "arena/BossRoar.h"
#include "arena/CameraFollow.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyStat.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "services/AdsManager.h"

namespace deepfin {
namespace {

constexpr float kGridStartX = -69;     // x cursor before the first column
constexpr float kGridMiddleY = 10;     // the grid's middle line; the boss stands on it
constexpr float kGridRowStep = 4;      // vertical step between rows, before rowSpaceFactor
constexpr float kGridEvenGap = 2;      // first offset from the middle line in even columns
constexpr float kBossScale = 1.5f;     // times the scale of the last grid enemy
constexpr int kGridPreviewLevels = 5;  // game levels that open with the boss preview

// Grid levels are ints; their sums and bonuses are taken in 64 bits and kept in the int range,
// since the player's level (and with it every level) can grow past it over many matches.
int GridSaturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// trunc(U(lo x t, hi x t)), the real draw of the level rules.
std::int64_t GridTruncDraw(engine::Random& rnd, float lo, float hi, std::int64_t t) {
  const float ft = static_cast<float>(t);
  return static_cast<std::int64_t>(std::trunc(rnd.Range(lo * ft, hi * ft)));
}

// A whole draw from a to b (b excluded) times c, for the column bonuses.
std::int64_t GridColumnBonus(engine::Random& rnd, int a, int b, int c) {
  return static_cast<std::int64_t>(rnd.Range(a, b)) * c;
}

// The template list without its empty entries.
std::vector<engine::Template> GridUsable(const std::vector<engine::Template>& list) {
  std::vector<engine::Template> out;
  for (const engine::Template& t : list)
    if (t) out.push_back(t);
  return out;
}

}  // namespace

int EnemyGenerator::GridEnemyLevel(EnemyDifficulty difficulty, int column) {
  engine::Random& rnd = engine().random();
  const std::int64_t p = MenuManager::playerLevel;
  const int c = column;
  if (difficulty == EnemyDifficulty::easy)
    return GridSaturate(p + rnd.Range(2 * c - 2, 8 * c - 8));  // c = 0: P - 2 down to P - 7

  std::int64_t t = static_cast<std::int64_t>(tempLevel) + p;
  t -= GridTruncDraw(rnd, 0.4f, 0.45f, t);
  const DifficulltyLevel d = MenuManager::difficulltyLevel;
  if (d == DifficulltyLevel::Hard ||
      (d == DifficulltyLevel::Easy && MenuManager::gameLevel >= 11)) {
    if (t == enemyLevel) t += GridTruncDraw(rnd, 0.01f, 0.02f, t);
    const std::int64_t share = GridTruncDraw(rnd, 0.1f, 0.125f, t);  // drawn first
    t += share + rnd.Range(3 * c, 12 * c);
  }
  if (c >= 4) t += GridColumnBonus(rnd, 10, 50, c);
  if (c >= 6) t += GridColumnBonus(rnd, 50, 100, c);
  if (c >= 7) t += GridColumnBonus(rnd, 100, 150, c);
  if (c >= 8) t += GridColumnBonus(rnd, 150, 200, c);
  if (c >= 9) t += GridColumnBonus(rnd, 200, 300, c);
  tempLevel = GridSaturate(t);
  return tempLevel;
}

engine::Sequence EnemyGenerator::LevelGrid() {
  const std::vector<engine::Template> pool = GridUsable(enemies);
  if (pool.empty()) {
    spdlog::warn("enemy generator: no enemy template; no level grid");
    co_return;
  }
  engine::Engine& e = engine();
  engine::Random& rnd = e.random();
  const int g = MenuManager::gameLevel;

  // A scene bound below the grid's own minimum (2 columns, 1 row) gives way to the minimum.
  if (maxColumns < 2 || maxRows < 1)
    spdlog::warn("enemy generator: maxColumns {} and maxRows {} raised to at least 2 and 1",
                 maxColumns, maxRows);
  baseNoOfRows = 2;
  const int b = (g == 3 || g == 4) ? 3 : 2;
  noOfColumns = std::clamp(b + g / 5, 2, std::max(2, maxColumns));
  float x = kGridStartX;
  engine::Vec3 lastScale{1, 1, 1};

  for (int c = 0; c < noOfColumns; ++c) {
    columnCount = c;
    const float extra = c >= 2 ? rowSpaceFactor * static_cast<float>(c) : 0.0f;
    float d = c % 2 == 1 ? 1.0f : -1.0f;
    float s = c % 2 == 1 ? 0.0f : kGridEvenGap + rowSpaceFactor * static_cast<float>(c);
    engine::GameObject* holder = e.CreateObject("Column" + std::to_string(c), &gameObject());
    x += baseColumnDistance;
    if (c >= 2) x += columnSpaceFactor * static_cast<float>(c);
    const int rows = std::clamp(baseNoOfRows + c, 1, std::max(1, maxRows));
    for (int r = 0; r < rows; ++r) {
      rowCount = r;
      const engine::Template& t = pool[rnd.Range(0, static_cast<int>(pool.size()))];
      engine::GameObject* copy =
          e.Instantiate(t, {x, kGridMiddleY + s * d, 0}, engine::Quat::Identity(), holder);
      temp = copy;
      EnemyStat* stat = copy ? copy->GetComponent<EnemyStat>() : nullptr;
      tempStat = stat;
      if (d > 0) s += kGridRowStep + extra;
      d = -d;

      const EnemyDifficulty cls = stat ? stat->enemyDifficulty : EnemyDifficulty::mid;
      const int level = GridEnemyLevel(cls, c);
      enemyLevel = level;
      bossLevel = GridSaturate(static_cast<std::int64_t>(bossLevel) + level);
      if (copy) {
        if (Stats* st = copy->GetComponent<Stats>()) {
          st->SetLevel(cls == EnemyDifficulty::bonus ? 1.0f : static_cast<float>(level));
          st->columnNum = c + 1;
          st->rowNum = r + 1;
        }
        engine::Transform& tr = copy->transform();
        tr.SetLocalScale(tr.localScale() +
                         engine::Vec3::One() * (scaleFactor * static_cast<float>(c)));
        lastScale = tr.localScale();
      }
      co_await engine::NextFrame();
    }
  }

  x += baseColumnDistance + columnSpaceFactor * static_cast<float>(noOfColumns);
  co_await engine::NextFrame();
  engine::GameObject* boss = PlaceBoss(x, lastScale);
  // A missing cover counts as not shown.
  while (AdsManager::LoadingCoverShown()) co_await engine::NextFrame();
  OpenCamera(boss);
}

engine::GameObject* EnemyGenerator::PlaceBoss(float x, engine::Vec3 lastScale) {
  engine::Engine& e = engine();
  std::vector<engine::Template> pool = GridUsable(attackers);
  if (pool.empty()) {
    // Without a boss the level could never be won; any grid template stands in.
    spdlog::warn("enemy generator: no mid enemy template for the boss; using another enemy");
    pool = GridUsable(enemies);
  }
  const engine::Template& t = pool[e.random().Range(0, static_cast<int>(pool.size()))];
  const engine::Vec3 at{x + columnSpaceFactor * static_cast<float>(noOfColumns), kGridMiddleY, 0};
  engine::GameObject* boss = e.Instantiate(t, at, engine::Quat::Identity());
  temp = boss;
  if (!boss) return nullptr;
  bossSize = lastScale * kBossScale;
  boss->transform().SetLocalScale(bossSize);
  const std::int64_t sum = bossLevel;
  const std::int64_t level = sum - GridTruncDraw(e.random(), 0.45f, 0.55f, sum);
  if (Stats* st = boss->GetComponent<Stats>()) {
    st->SetLevel(static_cast<float>(level));
    st->columnNum = noOfColumns;
  }
  boss->SetTag("Boss");
  if (auto* body = boss->GetComponentInChildren<engine::SpriteRenderer>())
    body->gameObject().AddComponent<BossRoar>();
  auto* effect = boss->AddComponent<EnemyBoss>();
  // Prepared hidden: EnemyBoss shows it when the boss loses.
  if (engine::GameObject* fx =
          bossEffect ? e.Instantiate(bossEffect, at, engine::Quat::Identity()) : nullptr) {
    fx->SetActive(false);
    effect->deathEffect = fx;
  }
  return boss;
}

void EnemyGenerator::OpenCamera(engine::GameObject* boss) {
  GameManager* gm = GameManager::instance.get();
  CameraFollow* follow = gm ? gm->camFollow.get() : nullptr;
  if (!follow) spdlog::warn("enemy generator: no camera follow; the camera keeps its place");
  if (follow && boss && MenuManager::gameLevel < kGridPreviewLevels) {
    follow->starting = true;
    PlayerStat::currentColumnNum = noOfColumns;
    follow->ChangeTarget(boss->transform());
    return;
  }
  // Also the way without a preview: the player's column is the first one either way.
  PlayerStat::currentColumnNum = 1;
  if (!follow) return;
  engine::GameObject* player = gm->player.get();
  if (!player) player = engine().FindWithTag("Player");
  if (player)
    follow->ChangeTarget(player->transform());
  else
    spdlog::warn("enemy generator: no player for the camera");
  follow->BeginTapPlay();
}

}  // namespace deepfin
