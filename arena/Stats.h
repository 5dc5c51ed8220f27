#pragma once
// Level, immunity and the eating rule of every fish in a match, and what follows an encounter:
// the loser dies, the winner grows. PlayerStat (arena/PlayerStat.h) adds the player's counters,
// EnemyStat (arena/EnemyStat.h) an enemy's focus, difficulty class and equipment, and
// EnemyStatBonus (arena/EnemyStatBonus.h) the magnet bonus fish.

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EngineStatic.h"
#include "engine/core/Ref.h"
#include "profile/Enums.h"

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class SpriteRenderer;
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
  static constexpr const char* attack = "Attack";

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
  // Sets the level, its label (truncated, compact from 1000 on: LevelText) and, outside Tap,
  // the fish's size: clamp(0.9 + level / levelMultiplier, 0, maxFishSize) per axis. A level
  // never becomes infinite or not-a-number: it stops at the largest float, and a NaN leaves
  // the level as it was (SafeLevel).
  void SetLevel(float value);
  // Ends this fish: dead body, meat in the sword modes, then game over, match won, respawn
  // or removal. A fish dies once: further calls do nothing until its respawn level (LateData)
  // or the player's revive, so two contacts in one physics step cannot end a fish twice.
  void Death();
  // Respawn level of an arena fish, 0.1 s (game time) after its death.
  void LateData();
  // Death ran and the fish has not come back yet (it may already be visible again while its
  // respawn level is pending).
  bool IsDead() const { return dead_; }

  // The body's sprite and animator (through the controller, else the first in the children).
  engine::SpriteRenderer* BodySprite() const;
  engine::Animator* BodyAnimator() const;
  // The player's boost meter gains `fraction` of its maximum (kept within its range).
  static void GainBoost(float fraction);

 protected:
  // Timed sequences a fish may run at once without growing its list.
  static constexpr std::size_t kSequencesAtOnce = 4;

  void Awake() override;
  void Start() override;
  // The encounter rule, run by each fish of a touching pair from its own side: the player
  // wins ties, an enemy needs a higher level; immune fish and the magnet bonus fish take no
  // part, a bonus-class enemy doubles the player that meets it and itself just dies, and in
  // the sword modes bodies eat nobody. Tap: only the focused enemy takes part.
  void OnTriggerEnter(engine::Collider2D& other) override;
  // The common first-frame step.
  void CommonStart();
  engine::Sequence AfterAttack();
  // Waits in real time: 0.1 s, then (player) the first steering input, then immunityTime.
  engine::Sequence RemoveImmunity();
  // Shows the shield, sets immune and starts RemoveImmunity.
  void StartImmunity();
  void PlayAttack() const;

  bool dead_ = false;  // Death ran; cleared by LateData and by the player's activation
};

}  // namespace deepfin
