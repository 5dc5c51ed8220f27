#include "services/AdsManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/UiManager.h"
#include "menu/MenuManager.h"
#include "menu/UnlockObject.h"
#include "profile/Constants.h"

namespace deepfin {

bool AdsManager::IsRewardedAvailable() const {
  return video ? video->IsReady() : rewardedAvailable;
}

void AdsManager::RequestRewarded() {
  ++requestCount;
  if (video) video->Load();
}

void AdsManager::ShowRewarded() {
  ++shownCount;
  if (!video) return;
  if (!video->IsReady()) {
    spdlog::info("rewarded video: none ready");
    return;
  }
  const RewardType pending = rewardType;
  video->Show(engine(), [self = engine::Ref<AdsManager>(this), pending](bool watched) {
    AdsManager* ads = self.get();
    if (!ads) return;
    if (!watched) {
      spdlog::info("rewarded video: closed early, no reward");
      return;
    }
    // The reward asked for when the video started, whatever was asked meanwhile.
    rewardType = pending;
    ads->GetReward();
  });
}

void AdsManager::GetReward() {
  UiManager* ui = UiManager::instance.get();
  CompletePanel* panel = ui ? ui->completePanel.get() : nullptr;
  switch (rewardType) {
    case RewardType::Continue:
      if (ui) ui->Continue();
      break;
    case RewardType::MultiplyReward:
      if (panel) panel->MultiplyReward();
      break;
    case RewardType::FishReward:
      if (UnlockObject* bar = panel ? panel->unlockFish.get() : nullptr)
        bar->gameObject().SetActive(false);
      engine().store().SetInt(CompletePanel::rewardFishOwnedKey, 1);
      break;
    case RewardType::infiniteIO:
      MenuManager::modeSelected = Modes::UnlimitedIO;
      engine().LoadScene(Constants::ioLevelsScene);
      break;
    case RewardType::infiniteSword:
      MenuManager::modeSelected = Modes::UnlimitedSword;
      engine().LoadScene(Constants::swordLevelsScene);
      break;
    default:
      spdlog::warn("rewarded video: no grant for reward {} yet", static_cast<int>(rewardType));
      break;
  }
}

}  // namespace deepfin
