/*
 * Takes a match from its starting state to its results. TakeStartingState fills the menu's static
 * values before the scene is built, then Awake registers the manager and Start publishes the
 * player. GameOver opens at most one revive panel per call and passes to LevelFail when it has
 * none to offer. LevelFail and LevelComplete both go through EndMatch, so only the first of them
 * starts a sequence; except after a Tap loss, that sequence stores the progress, stops the clock
 * and opens the results.
 */
#include "match/GameManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/TimerIO.h"
#include "match/UiManager.h"
#include "menu/MainMenu.h"
#include "menu/MenuManager.h"
#include "profile/Constants.h"
#include "profile/StoredValues.h"
#include "services/AdsManager.h"
#include "services/InAppReviewManager.h"

namespace deepfin {
namespace {

constexpr float kFreeReviveWindow = 10;   // seconds of match clock
constexpr float kTapResultsDelay = 2.5f;  // seconds of real time

bool VideoAvailable() {
  AdsManager* ads = AdsManager::instance.get();
  return ads && ads->IsRewardedAvailable();
}

}  // namespace

void GameManager::TakeStartingState(const engine::ProfileStore& store) {
  MenuManager::gameLevel = ReadStoredInt(store, Constants::gameLevelPref);
  if (MenuManager::playerLevel <= 0)
    MenuManager::playerLevel = ReadStoredInt(store, Constants::playerLevel);
  if (!MenuManager::matchFromMenu) MenuManager::difficulltyLevel = MainMenu::DifficultyFor(store);
  MenuManager::matchFromMenu = false;
}

void GameManager::Awake() {
  // A second manager replaces the registered one, so the match always keeps one.
  if (GameManager* old = instance.Of(engine()).get(); old && old != this) engine().Destroy(old);
  instance.Of(engine()) = this;
}

void GameManager::Start() {
  // LevelCompleteDelay leaves the time scale at 0 behind the results, so a new match has to set it
  // running again.
  engine().time().timeScale = 1;
  player = engine().FindWithTag("Player");
  if (engine::GameObject* p = player.get()) {
    playerController.Of(engine()) = p->GetComponent<PlayerController>();
    playerStats.Of(engine()) = p->GetComponent<PlayerStat>();
  } else {
    spdlog::warn("match manager: no object tagged 'Player'");
  }
  if (IsUnlimitedMode(MenuManager::modeSelected) && difficultyIncreaser)
    engine().Instantiate(difficultyIncreaser);
}

void GameManager::GameOver() {
  UiManager* ui = UiManager::instance.get();
  if (ui) engine::SetActive(ui->hudPanel, false);
  const Modes mode = MenuManager::modeSelected;
  if (mode == Modes::Tap) {
    PlayerStat* ps = playerStats.get();
    Stats* killer = ps ? ps->lastEnemy.get() : nullptr;
    if (killer && killer->CompareTag("Boss")) {
      LevelFail();  // no revive after losing to the boss
      return;
    }
    if (ps && ps->columnNum <= 1 && !freeRevivePanelShown) {
      freeRevivePanelShown = true;
      if (ui) engine::SetActive(ui->freeRevivePanel, true);
      return;
    }
  } else if (mode == Modes::IO || mode == Modes::Sword) {
    TimerIO* timer = ui ? ui->timer.get() : nullptr;
    // A timer is found only through ui, so ui needs no check of its own inside this branch.
    if (timer && timer->GetTimeSpent() <= kFreeReviveWindow && !freeRevivePanelShown) {
      freeRevivePanelShown = true;
      engine::SetActive(ui->freeRevivePanel, true);
      return;
    }
  }
  // This panel comes once per match in every mode, after the free one. In an arena match, game
  // overs at 5 s and 8 s open the free and then the charm panel; a third goes to the video panel
  // or the loss.
  if (!charmRevivePanelShown) {
    charmRevivePanelShown = true;
    if (ui) engine::SetActive(ui->charmRevivePanel, true);
    return;
  }
  if (reviveAdShown || !VideoAvailable()) {
    LevelFail();
    return;
  }
  if (ui) engine::SetActive(ui->revivePanel, true);
}

bool GameManager::EndMatch(const char* how) {
  if (matchEnded_) {
    spdlog::warn("match manager: {} after the match has ended; ignored", how);
    return false;
  }
  matchEnded_ = true;
  return true;
}

void GameManager::LevelFail() {
  if (!EndMatch("level fail")) return;
  if (MenuManager::modeSelected == Modes::Tap)
    StartSequence(LevelFailDelay());
  else
    StartSequence(LevelCompleteDelay(true));
}

void GameManager::LevelComplete() {
  if (!EndMatch("level complete")) return;
  StartSequence(LevelCompleteDelay(false));
}

engine::Sequence GameManager::LevelFailDelay() {
  if (UiManager* ui = UiManager::instance.get()) engine::SetActive(ui->gameOverPanel, true);
  // Nothing is awaited here; co_return is what makes this function a coroutine.
  co_return;
}

// Everything the match writes to the profile (its place in the cycle, the count, and through
// the results panel its pay) is written in one go, with no frame between: the profile commits
// at the end of a frame, so a crash keeps either none of the match or all of it.
engine::Sequence GameManager::LevelCompleteDelay(bool hasFailed) {
  engine::ProfileStore& store = engine().store();
  // The wait must stay ahead of the first profile write, or frames would pass between the writes.
  // It runs on real time, whatever the time scale.
  if (MenuManager::modeSelected == Modes::Tap) co_await engine::WaitRealSeconds(kTapResultsDelay);
  const int played = ReadStoredInt(store, Constants::levelsPlayedPref);
  // The stored count runs 0, 1, 2 and back to 0.
  store.SetInt(Constants::levelsPlayedPref, played <= 1 ? played + 1 : 0);
  engine().time().timeScale = 0;
  if (UiManager* ui = UiManager::instance.get()) {
    if (CompletePanel* panel = ui->completePanel.get()) panel->SetActive(true, hasFailed);
  }
  // The level is tested before it is raised below, so level 3 is the first that can ask for a
  // review.
  if (store.GetInt(Constants::reviewShownPref) == 0 && MenuManager::gameLevel > 2) {
    if (InAppReviewManager* review = InAppReviewManager::instance.get())
      review->RequestInAppReview();
    spdlog::info("request review");
  }
  // A lost arena match raises the level too. The limit keeps the int from overflowing, and coming
  // after SetActive means the panel opens while gameLevel is still the level just played.
  if (MenuManager::gameLevel < std::numeric_limits<int>::max()) ++MenuManager::gameLevel;
  store.SetInt(Constants::gameLevelPref, MenuManager::gameLevel);
}

void GameManager::IOPower3XBtn() {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads || !ads->IsRewardedAvailable()) return;
  // The kind of reward travels in a static, so it is set before the video is shown.
  AdsManager::rewardType = RewardType::IOPower3X;
  ads->ShowRewarded();
}

void GameManager::QuitYes() {
  engine().Quit();
}

}  // namespace deepfin
