#include "match/UiManager.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "arena/FixedJoystick.h"
#include "arena/PlayerController.h"
#include "arena/PlayerStat.h"
#include "arena/Stats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Ui.h"
#include "match/CompletePanel.h"
#include "match/GameManager.h"
#include "match/TimerIO.h"
#include "menu/MenuManager.h"
#include "menu/UnlockObject.h"
#include "presentation/DestroyAfterSomeTime.h"
#include "presentation/SettingsPanel.h"
#include "profile/Constants.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"

namespace deepfin {

void UiManager::Awake() {
  instance.Of(engine()) = this;
  // The match's part of the video grants.
  const engine::Lifetime self = engine::LifetimeOf(this);
  AdsManager::SetGrant(RewardType::Continue, self, [this] { Continue(); });
  AdsManager::SetGrant(RewardType::MultiplyReward, self, [this] {
    if (CompletePanel* panel = completePanel.get()) panel->MultiplyReward();
  });
  // The service has stored the power-up flag. The IO offer's video ends long after the player
  // took its starting level, so the power-up is taken now rather than left for the next match;
  // anywhere else the flag waits for the next start.
  AdsManager::SetGrant(RewardType::IOPower3X, self, [this] {
    if (engine().activeSceneName() != Constants::ioLevelsScene) return;
    engine::SetActive(PowerPopUp3x, false);
    if (MenuManager::modeSelected != Modes::IO) return;
    if (PlayerStat* p = GameManager::playerStats.get()) p->TakePowerUp();
  });
  AdsManager::SetGrant(RewardType::FishReward, self, [this] {
    if (CompletePanel* panel = completePanel.get()) panel->RewardFishWon();
  });
}

void UiManager::Start() {
  StartSequence(MatchSetUp());
}

engine::Sequence UiManager::MatchSetUp() {
  while (AdsManager::LoadingCoverShown()) co_await engine::NextFrame();
  if (!IsArenaMode(MenuManager::modeSelected)) co_return;
  if (MenuManager::modeSelected == Modes::IO) StartSequence(PowerOffer());
  engine::SetActive(ioModesUI, true);
  const bool phone = engine().input().phoneControls();
  if (phone) {
    // The stick goes on the side the player chose in the settings, as stored now; the boost
    // button on the other. Each keeps its distance from its own edge, so on the 800-wide
    // reference a right-hand stick stands at (650, 100) and its boost button at (-670, 80) from
    // the other corners, and on a wider screen they stay in reach of the thumbs.
    const engine::ProfileStore& s = engine().store();
    const bool isLeft =
        !s.HasKey(Constants::leftHandedPref) || s.GetInt(Constants::leftHandedPref) == 1;
    const engine::Vec2 leftCorner{0, 0}, rightCorner{1, 0};
    if (engine::RectTransform* r = moveJoyStick.get()) {
      r->anchorMin = r->anchorMax = isLeft ? leftCorner : rightCorner;
      r->anchoredPosition = isLeft ? engine::Vec2{150, 100} : engine::Vec2{-150, 100};
    }
    if (engine::RectTransform* r = boostBtn.get()) {
      r->anchorMin = r->anchorMax = isLeft ? rightCorner : leftCorner;
      r->anchoredPosition = isLeft ? engine::Vec2{-130, 80} : engine::Vec2{130, 80};
    }
  } else {
    engine::SetActive(ioControls, false);
  }
  // On phones the stick's first touch starts the clock, maybe already under the loading cover.
  if (!clockStarted_) engine::SetActive(steerHint, true);
  if (!phone) StartSequence(FirstSteer());
}

engine::Sequence UiManager::FirstSteer() {
  // The same input that ends the fish's spawn immunity (Stats::RemoveImmunity), so the match
  // and the fish start together. Over a paused game the clock shows but waits for the resume.
  co_await engine::WaitUntil([] {
    const PlayerController* pc = GameManager::playerController.get();
    return pc && (pc->moveX != 0 || pc->moveY != 0);
  });
  TapToPlayIO();
}

engine::Sequence UiManager::PowerOffer() {
  co_await engine::WaitUntil([] {
    const PlayerStat* p = GameManager::playerStats.get();
    return !p || p->levelTaken();
  });
  const PlayerStat* p = GameManager::playerStats.get();
  if (!p || p->poweredUp()) co_return;  // started powered up from the menu's offer
  engine::SetActive(PowerPopUp3x, true);
  // Once the fish swims the start is over; a grant hides the offer itself.
  co_await engine::WaitUntil([this] {
    const PlayerController* pc = GameManager::playerController.get();
    return !PowerPopUp3x || !PowerPopUp3x->activeSelf() || !pc || pc->moveX != 0 || pc->moveY != 0;
  });
  engine::SetActive(PowerPopUp3x, false);
}

bool UiManager::Playing() const {
  const engine::GameObject* hud = hudPanel.get();
  const engine::GameObject* pause = pausePanel.get();
  const GameManager* gm = GameManager::instance.get();
  return hud && hud->activeSelf() && !(pause && pause->activeSelf()) &&
         engine().time().timeScale > 0 && !(gm && gm->matchEnded());
}

void UiManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus || engine().windowHasFocus() || !Playing()) return;
  // The pause came up by itself, over keys that were playing.
  if (engine::GameObject* pause = pausePanel.get())
    if (auto* guard = pause->GetComponent<engine::PlayPanelGuard>()) guard->SetEnabled(true);
  PauseBtn();
}

void UiManager::PauseBtn() {
  engine().time().timeScale = 0;
  engine::SetActive(hudPanel, false);
  engine::SetActive(pausePanel, true);
  if (PlayerStat* p = GameManager::playerStats.get()) p->immune = true;
}

void UiManager::Resume() {
  engine().time().timeScale = 1;
  if (PlayerStat* p = GameManager::playerStats.get()) p->immune = false;
  engine::SetActive(pausePanel, false);
  engine::SetActive(hudPanel, true);
}

void UiManager::HomeBtn() {
  AdsManager::ShowLoadingCover();
  engine().LoadScene(Constants::menuScene);
}

void UiManager::Restart() {
  engine().LoadScene(engine().activeSceneIndex());
}

void UiManager::Next() {
  AdsManager::ShowLoadingCover();
  engine().LoadScene(Constants::menuScene);
}

void UiManager::ContinueBtn() {
  AdsManager* ads = AdsManager::instance.get();
  if (ads) ads->RequestRewarded();
  // The panel stays open while the video plays: its timer would otherwise lose the match
  // before the revive arrives.
  if (engine::GameObject* panel = revivePanel.get())
    if (auto* close = panel->GetComponent<DestroyAfterSomeTime>()) close->SetEnabled(false);
  AdsManager::rewardType = RewardType::Continue;
  if (ads) ads->ShowRewarded();
}

void UiManager::BoostBtn(int speed) {
  PlayerController* pc = GameManager::playerController.get();
  if (!pc) return;
  if (speed != 0)
    pc->BoostSpeed();
  else
    pc->NormalSpeed();
}

void UiManager::TapToPlayIO() {
  engine::SetActive(ioTut, false);
  engine::SetActive(steerHint, false);
  clockStarted_ = true;
  const Modes mode = MenuManager::modeSelected;
  if (mode == Modes::IO || mode == Modes::Sword) {
    if (TimerIO* t = timer.get()) {
      t->gameObject().SetActive(true);
      t->StartClock();
    }
  }
  if (IsUnlimitedMode(mode)) engine::SetActive(endlessTimerObj, true);
}

void UiManager::Continue() {
  try {
    GameManager* gm = GameManager::instance.get();
    PlayerStat* player = GameManager::playerStats.get();
    if (!gm || !player) {
      spdlog::warn("revive skipped: the match is over");
      return;
    }
    engine().time().timeScale = 1;
    const char* event = nullptr;  // the unlimited modes send none
    switch (MenuManager::modeSelected) {
      case Modes::Tap:
        if (Stats* killer = player->lastEnemy.get()) {
          const float taken = killer->Level();
          killer->Death();
          player->SetLevel(player->Level() + taken);
        }
        event = AnalyticsManager::kTapRevive;
        break;
      case Modes::IO:
        event = AnalyticsManager::kIORevive;
        break;
      case Modes::Sword:
        event = AnalyticsManager::kSwordRevive;
        break;
      default:
        break;
    }
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get(); analytics && event)
      analytics->NonParameterEvent(event);
    if (revivePanel && revivePanel->activeSelf()) {
      gm->reviveAdShown = true;
      revivePanel->SetActive(false);
    } else if (charmRevivePanel && charmRevivePanel->activeSelf()) {
      gm->revivedWithCharm = true;
      charmRevivePanel->SetActive(false);
    } else if (freeRevivePanel && freeRevivePanel->activeSelf()) {
      freeRevivePanel->SetActive(false);
    }
    engine::SetActive(hudPanel, true);
    engine::GameObject& fish = player->gameObject();
    if (auto* a = fish.GetComponentInChildren<engine::Animator>(true)) a->SetBool("death", false);
    if (PlayerController* pc = GameManager::playerController.get()) {
      if (pc->gfx)
        if (auto* sr = pc->gfx->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
          sr->sortingOrder = 2;
    }
    fish.SetActive(true);
    ++revives;
  } catch (const std::exception& e) {
    spdlog::error("revive failed: {}", e.what());
  }
}

}  // namespace deepfin
