#pragma once
// The player's fish: its counters of kills, food and gems, the multi-kill streak, and the
// power-up start.
#include <cstdint>

#include "arena/Stats.h"
#include "engine/core/EngineStatic.h"

namespace deepfin {

class PlayerStat : public Stats {
 public:
  engine::Ref<Stats> lastEnemy;
  int enemyKillCounter = 0;
  int foodAteNum = 0;
  int gemsAteNum = 0;
  int multiKillCounter = 0;
  static inline const engine::EngineStatic<int> currentColumnNum{0};

  // Counts one kill and shows the multi-kill notification: child (streak - 2) of the
  // container, none past its last child. A streak ends 3 s (game time) after its last kill.
  void EnemyKillCounter();

  // The power-up start: while the profile's "3xPowerUp" is 1, the level x 10 and the flag back
  // to 0; returns whether it multiplied. The start step runs it right after taking the starting
  // level; a flag that arrives later (the offer's video watched in the match) is taken by
  // calling it again. Before the starting level is taken it does nothing and leaves the flag to
  // the start step.
  bool TakePowerUp();
  // The starting level has been taken (0.1 s of game time into the match).
  bool levelTaken() const { return levelTaken_; }
  // This match's level was multiplied by a power-up start.
  bool poweredUp() const { return poweredUp_; }

 protected:
  void Start() override;
  void OnEnable() override;
  // The death of the player ends a running streak (its reset sequence stops with the object).
  void OnDisable() override;

 private:
  engine::Sequence PlayerStart();
  engine::Sequence ResetCounter();
  std::uint64_t resetCounterId_ = 0;
  bool levelTaken_ = false;
  bool poweredUp_ = false;
};

}  // namespace deepfin
