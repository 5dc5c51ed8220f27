#pragma once
// Level, immunity and the eating rule of every fish in a match, and what follows an encounter:
// the loser dies, the winner grows. PlayerStat adds the player's counters, EnemyStat an
// enemy's focus, difficulty class and equipment, EnemyStatBonus the magnet bonus fish.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "profile/Enums.h"

namespace engine {
class Collider2D;
class GameObject;
class Text;
}  // namespace engine

namespace deepfin {

class CharacterController;
class PlayerSounds;
class PlayerStat;
class EnemyStat;
class Sword;
class IndicatorOff;

class Stats : public engine::Behaviour {
 public:
  static inline const char* attack = "Attack";

  engine::Ref<engine::Text> levelTxt;
  float level = 0;
  int roundedLevel = 0;
  engine::Ref<CharacterController> controller;
  bool stronger = false;
  int columnNum = -1;
  int rowNum = -1;
  float levelMultiplier = 5000;
  bool isPlayer = false;
  engine::Ref<PlayerSounds> playerSounds;
  bool immune = false;
  float immunityTime = 2;  // seconds
  engine::Ref<engine::GameObject> foodCollider;
  engine::Ref<Stats> othersStats;
  engine::Ref<EnemyStat> enemyStat;
  engine::Ref<engine::GameObject> shield;
  engine::Ref<PlayerStat> playerStat;
  engine::Ref<Sword> currentSword;
  engine::Ref<engine::GameObject> currentCrown;

  float Level() const { return level; }
  // Sets the level, its label and, outside Tap, the fish's size.
  void SetLevel(float value);
  // Ends this fish: dead body, meat in the sword modes, then game over, match won, respawn
  // or removal.
  void Death();
  // Respawn level of an arena fish, 0.1 s after its death.
  void LateData();

 protected:
  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  // The common first-frame step.
  void CommonStart();
  engine::Sequence AfterAttack();
  engine::Sequence RemoveImmunity();
  void StartImmunity();
};

class PlayerStat : public Stats {
 public:
  engine::Ref<Stats> lastEnemy;
  int enemyKillCounter = 0;
  int foodAteNum = 0;
  int gemsAteNum = 0;
  int multiKillCounter = 0;
  static inline int currentColumnNum = 0;

  // Counts one kill and shows the multi-kill notification.
  void EnemyKillCounter();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  engine::Sequence PlayerStart();
  engine::Sequence ResetCounter();
  std::uint64_t resetCounterId_ = 0;
};

class EnemyStat : public Stats {
 public:
  bool isFocus = false;
  engine::Ref<IndicatorOff> indicatorOff;
  EnemyDifficulty enemyDifficulty = EnemyDifficulty::mid;

 protected:
  void Start() override;
};

class EnemyStatBonus : public Stats {
 public:
  enum class BonusType : std::int32_t { magnet = 0 };
  BonusType bonusType = BonusType::magnet;

  // Pulls the pickups within radius 10 towards `target`.
  void MagnetWork(engine::Transform& target);

 protected:
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace deepfin
