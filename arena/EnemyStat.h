#pragma once
// An enemy fish: its focus in Tap, its difficulty class, its level indicator in the arena and
// the crown and sword it draws at its start there.

#include "arena/Stats.h"

namespace deepfin {

class EnemyStat : public Stats {
 public:
  bool isFocus = false;
  engine::Ref<IndicatorOff> indicatorOff;
  EnemyDifficulty enemyDifficulty = EnemyDifficulty::mid;

 protected:
  void Start() override;
};

}  // namespace deepfin
