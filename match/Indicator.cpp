#include "match/Indicator.h"

#include <string>
#include <string_view>

#include "arena/EnemyStat.h"
#include "arena/LevelText.h"
#include "arena/PlayerStat.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "match/EnemyLabel.h"
#include "match/GameManager.h"
#include "match/IndicatorOff.h"

namespace deepfin {

void Indicator::Start() {
  lvlTxt = GetComponentInChildren<engine::Text>(true);
  enemyStat = GetComponentInParent<EnemyStat>();
}

void Indicator::PresentUpdate() {
  engine::Text* t = lvlTxt.get();
  EnemyStat* enemy = enemyStat.get();
  PlayerStat* player = GameManager::playerStats.get();
  if (!t || !enemy || !player) return;
  const bool edible = player->Level() >= enemy->Level();
  t->color =
      edible ? engine::Color::FromRgba8(120, 240, 130) : engine::Color::FromRgba8(255, 90, 80);
  const float level = enemy->Level();
  if (hasWritten_ && level == writtenLevel_ && edible == writtenEdible_ && LabelShows(t->text))
    return;
  // The label shows the whole level; a dangerous one is framed so it reads without colour. A
  // bonus fish shows what it does instead: it doubles the level of the fish that meets it.
  if (enemy->enemyDifficulty == EnemyDifficulty::bonus) {
    written_ = kBonusLabel;
  } else {
    written_ = LevelText(level);
    if (!edible) written_ = "! " + written_ + " !";
  }
  t->text = written_;
  writtenLevel_ = level;
  writtenEdible_ = edible;
  hasWritten_ = true;
}

bool Indicator::LabelShows(const std::string& text) const {
  // As written, or with the boss's title that the label puts back on top.
  if (text == written_) return true;
  const std::string_view title = EnemyLabel::kBossTitle;
  return text.size() == title.size() + written_.size() && text.starts_with(title) &&
         text.ends_with(written_);
}

void IndicatorOff::Start() {
  if (engine::GameObject* parent = gameObject().parent())
    if (auto* ind = parent->GetComponentInChildren<Indicator>(true))
      indicatorObj = &ind->gameObject();
}

}  // namespace deepfin
