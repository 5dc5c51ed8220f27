/*
 * Gives the player its starting level and counts kills into timed streaks. Start runs PlayerStart,
 * which waits, takes the menu's level and then tries the power-up. Kills arrive through
 * EnemyKillCounter, which restarts the timer that clears the streak; deactivating the fish clears
 * it too.
 */
#include "arena/PlayerStat.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"

namespace deepfin {
namespace {

constexpr float kStartDelay = 0.1f;    // seconds of game time before the player takes its level
constexpr float kStreakWindow = 3.0f;  // seconds of game time after a kill

engine::GameObject* Notifications() {
  UiManager* ui = UiManager::instance.get();
  return ui ? ui->multiKillNotifications.get() : nullptr;
}

void HideNotifications() {
  if (engine::GameObject* n = Notifications())
    for (auto& child : n->children()) child->SetActive(false);
}

}  // namespace

void PlayerStat::Start() {
  StartSequence(PlayerStart());
}

engine::Sequence PlayerStat::PlayerStart() {
  CommonStart();
  co_await engine::WaitSeconds(kStartDelay);
  // Replaces the provisional level from Stats::Awake; CommonStart has already set the multiplier
  // that SetLevel uses for the size.
  SetLevel(static_cast<float>(MenuManager::playerLevel));
  levelTaken_ = true;
  TakePowerUp();
}

bool PlayerStat::TakePowerUp() {
  if (!levelTaken_) return false;
  engine::ProfileStore& store = engine().store();
  if (store.GetInt(Constants::powerUpPref) != 1) return false;
  SetLevel(level * 10);
  // Clearing the stored flag makes the gain one-off: level 120 becomes 1200, and a second call
  // returns false.
  store.SetInt(Constants::powerUpPref, 0);
  poweredUp_ = true;
  return true;
}

void PlayerStat::OnEnable() {
  dead_ = false;  // revived
  if (IsArenaMode(MenuManager::modeSelected)) StartImmunity();
}

void PlayerStat::OnDisable() {
  multiKillCounter = 0;
  HideNotifications();
}

void PlayerStat::EnemyKillCounter() {
  ++enemyKillCounter;
  ++multiKillCounter;
  // Without this, the timer of an earlier kill would end the streak too soon.
  if (resetCounterId_ != 0) StopSequence(resetCounterId_);
  resetCounterId_ = StartSequence(ResetCounter());
  if (multiKillCounter < 2) return;
  engine::GameObject* n = Notifications();
  if (!n) return;
  HideNotifications();
  const auto& children = n->children();
  // The second kill shows child 0 and the third child 1.
  const std::size_t index = static_cast<std::size_t>(multiKillCounter - 2);
  if (index < children.size()) children[index]->SetActive(true);
}

engine::Sequence PlayerStat::ResetCounter() {
  co_await engine::WaitSeconds(kStreakWindow);
  multiKillCounter = 0;
  HideNotifications();
}

}  // namespace deepfin
