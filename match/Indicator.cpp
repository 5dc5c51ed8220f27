#include "match/Indicator.h"

#include <string>

#include "arena/LevelText.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "match/IndicatorOff.h"

namespace deepfin {

void Indicator::Start() {
  lvlTxt = GetComponentInChildren<engine::Text>(true);
  enemyStat = GetComponentInParent<EnemyStat>();
}

void Indicator::LateUpdate() {
  engine::Text* t = lvlTxt.get();
  EnemyStat* enemy = enemyStat.get();
  PlayerStat* player = GameManager::playerStats.get();
  if (!t || !enemy || !player) return;
  const bool edible = player->Level() >= enemy->Level();
  t->color =
      edible ? engine::Color::FromRgba8(120, 240, 130) : engine::Color::FromRgba8(255, 90, 80);
  // The label shows the whole level; a dangerous one is framed so it reads without colour.
  const std::string level = LevelText(enemy->Level());
  t->text = edible ? level : "! " + level + " !";
}

void IndicatorOff::Start() {
  if (engine::GameObject* parent = gameObject().parent())
    if (auto* ind = parent->GetComponentInChildren<Indicator>(true))
      indicatorObj = &ind->gameObject();
}

}  // namespace deepfin
