/*
 * Decides who eats whom when two fish touch, and carries the result through growth, death and
 * respawn. Both fish of a contact run OnTriggerEnter, and each changes mainly its own state: the
 * winner raises its level, the loser goes on to AfterAttack and Death. In arena modes a dead enemy
 * is switched off, moved by the spawner and given a new level by LateData a moment later;
 * elsewhere it is destroyed. The flag dead_ spans that whole stretch, so repeated calls to Death
 * have no effect.
 */
#include "arena/Stats.h"
#include "arena/EnemyStat.h"
#include "arena/EnemyStatBonus.h"
#include "arena/PlayerStat.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <string>

#include "arena/CharacterController.h"
#include "arena/DeadBodyPool.h"
#include "arena/EnemyBoss.h"
#include "arena/EnemyGenerator.h"
#include "arena/LevelText.h"
#include "arena/MeatPool.h"
#include "arena/PlayerController.h"
#include "arena/Sword.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "match/GameManager.h"
#include "menu/MenuManager.h"
#include "presentation/PlayerSounds.h"
#include "profile/Constants.h"

namespace deepfin {
namespace {

// During this delay the dead fish keeps its old level, which the other side of the same contact
// may still have to read.
constexpr float kLateDataDelay = 0.1f;  // seconds of game time from death to respawn level
constexpr float kTapGrowDelay = 0.5f;   // seconds of game time
constexpr float kImmunityLead = 0.1f;   // seconds of real time

// A level stored as a whole number: truncated towards zero, saturated at the int range (a float
// level can outgrow any int, so labels are written from the float), NaN as 0.
int TruncateLevel(float value) {
  // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
  if (std::isnan(value)) return 0;
  // As a float the int maximum rounds up to 2147483648, so the test needs >= to keep that value
  // away from the cast.
  if (value >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

engine::Sequence LateDataLater(engine::Ref<Stats> fish) {
  co_await engine::WaitSeconds(kLateDataDelay);
  // The fish can be destroyed during the wait, so the reference is looked up again afterwards.
  if (Stats* s = fish.get()) s->LateData();
}

PlayerController* PlayerInput(const Stats& self) {
  if (PlayerController* pc = GameManager::playerController.get()) return pc;
  return self.GetComponent<PlayerController>();
}

float PlayerLevelNow() {
  if (PlayerStat* p = GameManager::playerStats.get()) return p->level;
  return static_cast<float>(MenuManager::playerLevel);
}

}  // namespace

// ---- level ----------------------------------------------------------------------------

void Stats::SetLevel(float value) {
  // The old level goes in as well, because it is what stays when the new value is NaN.
  level = SafeLevel(value, level);
  roundedLevel = TruncateLevel(level);
  if (engine::Text* t = levelTxt.get()) t->text = LevelText(level);
  if (controller && IsArenaMode(MenuManager::modeSelected)) {
    // With a multiplier of 5000, level 100 gives 0.9 + 0.02 = 0.92. The upper clamp also catches
    // the infinity of a positive level over a multiplier of 0.
    float size = engine::Clamp(0.9f + level / levelMultiplier, 0.0f, Constants::maxFishSize);
    if (std::isnan(size)) size = 0.9f;  // level 0 over a multiplier of 0
    transform().SetLocalScale({size, size, size});
  }
}

// ---- body parts -----------------------------------------------------------------------

engine::SpriteRenderer* Stats::BodySprite() const {
  if (controller && controller->gfx) {
    if (auto* sr =
            controller->gfx->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
      return sr;
  }
  return gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

engine::Animator* Stats::BodyAnimator() const {
  if (controller && controller->animator) return controller->animator.get();
  return gameObject().GetComponentInChildren<engine::Animator>(true);
}

void Stats::PlayAttack() const {
  if (engine::Animator* a = BodyAnimator()) a->Play(attack);
}

void Stats::GainBoost(float fraction) {
  PlayerController* pc = GameManager::playerController.get();
  if (!pc) return;
  // The fraction refers to the maximum, not to the current fill: 0.2 on a meter of 10 adds 2.
  if (engine::Slider* s = pc->boostSlider.get()) s->SetValue(s->value() + fraction * s->maxValue);
}

// ---- lifecycle ------------------------------------------------------------------------

void Stats::Awake() {
  // Must come before SetLevel, which scales the fish only when the controller is known.
  controller = GetComponent<CharacterController>();
  const bool arena = IsArenaMode(MenuManager::modeSelected);
  SetLevel(arena ? 100.0f : static_cast<float>(MenuManager::playerLevel));
  if (engine::GameObject* sensor = foodCollider.get()) sensor->SetActive(arena);
  if (isPlayer) playerStat = GetComponent<PlayerStat>();
  // Its timed work (immunity, the moment after a bite, its end) starts in the frames of its
  // contacts: room for it now, with the fish.
  ReserveSequences(kSequencesAtOnce);
}

void Stats::Start() {
  CommonStart();
}

void Stats::CommonStart() {
  // Does not resize the fish; the new multiplier takes effect at the next SetLevel.
  if (GameManager* gm = GameManager::instance.get()) levelMultiplier = gm->levelMultiplier;
  if (IsSwordMode(MenuManager::modeSelected) && levelTxt) levelTxt->gameObject().SetActive(false);
}

void Stats::StartImmunity() {
  if (engine::GameObject* s = shield.get()) s->SetActive(true);
  // Set here and not in the sequence, so contacts are ignored from this moment on.
  immune = true;
  StartSequence(RemoveImmunity());
}

engine::Sequence Stats::RemoveImmunity() {
  co_await engine::WaitRealSeconds(kImmunityLead);
  if (isPlayer) {
    // The player's immunity time starts counting at the first steering input, so a player who does
    // not steer stays immune. An enemy skips this wait.
    co_await engine::WaitUntil([this] {
      PlayerController* pc = PlayerInput(*this);
      return pc && (pc->moveX != 0 || pc->moveY != 0);
    });
    // Death sets this to 0, so a revived player gets its forward input back here.
    if (PlayerController* pc = PlayerInput(*this)) pc->inputMagnitude = 1;
  }
  co_await engine::WaitRealSeconds(immunityTime);
  immune = false;
  if (engine::GameObject* s = shield.get()) s->SetActive(false);
}

// ---- the encounter --------------------------------------------------------------------

void Stats::OnTriggerEnter(engine::Collider2D& other) {
  if (immune) return;
  Stats* b = other.gameObject().GetComponentInParent<Stats>();
  othersStats = b;
  // Both fish test both immune flags, so the two sides agree that nothing happens.
  if (!b || b == this || b->immune || dynamic_cast<EnemyStatBonus*>(b)) return;

  // The enemy of the pair as seen from this side: the player looks at the other fish, an enemy at
  // itself. When two enemies meet, each side therefore works with its own EnemyStat.
  EnemyStat* e = isPlayer ? b->GetComponent<EnemyStat>() : dynamic_cast<EnemyStat*>(this);
  enemyStat = e;
  const Modes mode = MenuManager::modeSelected;

  if (mode == Modes::Tap) {
    if (!e || !e->isFocus) return;
    if (controller) controller->moveSpeed *= 1.25f;
  }
  if (IsSwordMode(mode)) return;  // only swords kill there

  if (e && e->enemyDifficulty == EnemyDifficulty::bonus) {
    // A bonus fish meeting any fish just ends. Doubling and eating on its own side would only
    // change the level the other side reads, so the result would hang on the contact order.
    if (e == this) {
      Death();
      return;
    }
    // The doubled level then passes through the normal eating step below: in an arena mode, level
    // 100 meeting a bonus fish of level 50 becomes 200 and then 210.
    SetLevel(level * 2);
    PlayAttack();
    // The bonus fish also calls Death from its own side; whichever call comes second does nothing.
    e->Death();
    stronger = true;
  } else {
    // At 100 against 100 the player's side gets true and the enemy's side false, so a tie has one
    // winner; two equal enemies both lose. If the winner's side runs first, its level has only
    // grown, so the loser's comparison comes out the same.
    stronger = isPlayer ? level >= b->level : level > b->level;
    if (!stronger) {
      if (CompareTag("Boss")) {
        if (auto* boss = GetComponentInChildren<EnemyBoss>(true)) boss->DeathEffect();
      }
      if (b->CompareTag("Boss") && isPlayer) {
        if (b->controller) {
          b->controller->moveSpeed *= 2.5f;
          b->controller->targetPosition = transform().position();
        }
        GainBoost(1.0f);
        SoundManager::PlayBossEatSound();
      }
      // The loser is drawn beneath the eater, which gets order 2 below.
      if (engine::SpriteRenderer* sr = BodySprite()) sr->sortingOrder = 0;
      StartSequence(AfterAttack());
      return;
    }
  }

  // This fish eats b; b ends from its own side of the contact.
  if (PlayerSounds* ps = playerSounds.get()) ps->EnemyEatSound();
  // Arena modes add a fifth of the victim's level, so 100 eating 50 gives 110; otherwise the whole
  // level is added, giving 150.
  if (IsArenaMode(mode)) {
    SetLevel(level + b->level * 0.2f);
  } else {
    SetLevel(level + b->level);
    PlayAttack();
  }
  if (isPlayer) {
    if (PlayerStat* p = playerStat.get()) p->EnemyKillCounter();
    GainBoost(0.2f);
  } else if (controller) {
    // The chased fish may be the one just eaten, so the enemy drops its target and heads for a
    // random point.
    controller->target = nullptr;
    if (EnemyGenerator* gen = EnemyGenerator::instance.get())
      controller->targetPosition = gen->ReturnRandomCoords();
  }
  if (controller) controller->defaultRot = false;
  if (engine::SpriteRenderer* sr = BodySprite()) sr->sortingOrder = 2;
  StartSequence(AfterAttack());
}

engine::Sequence Stats::AfterAttack() {
  const bool won = stronger;
  const Modes mode = MenuManager::modeSelected;
  if (won) {
    // The winner's level has already changed in OnTriggerEnter; only the Tap player still has a
    // growth animation to start.
    if (!isPlayer || mode != Modes::Tap) co_return;
    co_await engine::WaitSeconds(kTapGrowDelay);
    if (PlayerController* pc = GameManager::playerController.get()) pc->Grow();
    if (engine::SpriteRenderer* sr = BodySprite()) sr->sortingOrder = 1;
    co_return;
  }
  if (IsArenaMode(mode)) {
    Death();
    co_return;
  }
  // The Tap loser stays for the same half second that the winner waits before growing.
  co_await engine::WaitSeconds(kTapGrowDelay);
  if (engine::Animator* a = BodyAnimator()) a->SetBool("death", true);
  Death();
}

// ---- death and respawn ----------------------------------------------------------------

void Stats::Death() {
  if (dead_) return;
  dead_ = true;
  const Modes mode = MenuManager::modeSelected;
  GameManager* gm = GameManager::instance.get();
  // Copied first, because SpawnOffScreen later moves this transform while the body and the meat
  // belong where the fish died.
  const engine::Vec3 position = transform().position();
  const engine::Quat rotation = transform().rotation();
  if (gm && gm->deadBody)
    DeadBodyPool::Place(engine(), gm->deadBody, position, rotation, transform().localScale());
  if (gm && gm->meat && IsSwordMode(mode)) {
    for (int i = 0; i < MeatPool::kPiecesPerDeath; ++i)
      MeatPool::Place(engine(), gm->meat, position, rotation);
  }
  if (!gm) spdlog::warn("fish '{}' died without a match manager", gameObject().name());

  if (isPlayer) {
    // The player is switched off and not destroyed; activating it again runs PlayerStat::OnEnable,
    // which clears dead_.
    gameObject().SetActive(false);
    if (controller) controller->inputMagnitude = 0;
    if (gm) gm->GameOver();
    return;
  }
  if (CompareTag("Boss")) {
    // The beaten boss's level becomes the menu level, which PlayerStat reads as the starting level
    // of a match.
    MenuManager::playerLevel = TruncateLevel(level);
    if (gm) gm->LevelComplete();
  }
  if (!IsArenaMode(mode)) {
    engine().Destroy(&gameObject());
    return;
  }
  gameObject().SetActive(false);
  EnemyGenerator* gen = EnemyGenerator::instance.get();
  if (gen) gen->SpawnOffScreen(transform());
  // This fish is inactive and cannot run sequences: the delay runs on the spawner.
  engine::Behaviour* host = gen ? static_cast<engine::Behaviour*>(gen) : gm;
  // With no active host to run the delay, the fish gets its new level at once instead of staying
  // dead.
  if (host && host->isActiveAndEnabled())
    host->StartSequence(LateDataLater(engine::Ref<Stats>(this)));
  else
    LateData();
}

void Stats::LateData() {
  // A boss does not respawn, and its dead_ flag stays set.
  if (CompareTag("Boss")) return;
  engine::Random& r = engine().random();
  const float p = PlayerLevelNow();
  // A player at 1000 meets respawned fish between 500 and 1500.
  float x = p * r.Range(0.5f, 1.5f);
  // Above 100000 the roll is repeated in a narrower band: for a player at 80000, a factor of 1.4
  // gives 112000, and the new roll lies between 76000 and 108000. It can still exceed 100000, as
  // there is no second check.
  if (x > 100000) x = p * r.Range(0.95f, 1.35f);
  if (IsSwordMode(MenuManager::modeSelected) && currentSword)
    currentSword->SetCurrentLevel(r.Range(1, 4));
  // A fish the spawner is still placing comes back where the spawner puts it, not here.
  EnemyGenerator* gen = EnemyGenerator::instance.get();
  if (!gen || !gen->IsPlacing(transform())) gameObject().SetActive(true);
  SetLevel(x);
  // Cleared last, once the new level is in place, so the fish cannot die again with its old one.
  dead_ = false;
}

}  // namespace deepfin
