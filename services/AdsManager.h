#pragma once
// The rewarded-video service. For now: the device class and the video entry points the match
// uses; videos are never available until the service itself is built.

#include <cstdint>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/store/ProfileStore.h"
#include "match/CompletePanel.h"
#include "match/UiManager.h"
#include "menu/UnlockObject.h"
#include "presentation/LoadingGameplay.h"
#include "profile/Enums.h"

namespace deepfin {

enum class RewardType : std::int32_t {
  Continue = 0,
  MultiplyReward = 1,
  upgrade = 2,
  IOTime = 3,
  IOPower3X = 4,
  infiniteIO = 5,
  infiniteSword = 6,
  SwordTime = 7,
  FishBuy = 8,
  OneThousandCoins = 9,
  TWoThousandFiveHundrerCoins = 10,
  FishReward = 11,
  SpinWheel = 12,
};

class AdsManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AdsManager> instance;
  static inline DeviceCaliber deviceCaliber = DeviceCaliber::highDevice;
  static inline RewardType rewardType = RewardType::Continue;

  // Whether a rewarded video can be shown now.
  virtual bool IsRewardedAvailable() const { return rewardedAvailable; }
  virtual void ShowRewarded() { ++shownCount; }
  // Makes sure a video is loading (stand-in: only counted).
  virtual void RequestRewarded() { ++requestCount; }

  // The grant of a watched video, by the pending `rewardType`. Stand-in: only the results'
  // rewards are granted so far.
  void GetReward() {
    UiManager* ui = UiManager::instance.get();
    CompletePanel* panel = ui ? ui->completePanel.get() : nullptr;
    switch (rewardType) {
      case RewardType::MultiplyReward:
        if (panel) panel->MultiplyReward();
        break;
      case RewardType::FishReward:
        if (UnlockObject* bar = panel ? panel->unlockFish.get() : nullptr)
          bar->gameObject().SetActive(false);
        engine().store().SetInt(CompletePanel::rewardFishOwnedKey, 1);
        break;
      default:
        spdlog::warn("rewarded video: no grant for reward {} yet", static_cast<int>(rewardType));
        break;
    }
  }

  // Test and stand-in state until the real service lands.
  bool rewardedAvailable = false;
  int shownCount = 0;
  int requestCount = 0;

  // The loading cover shown over a scene while it gets ready; a scene object, may be unset.
  engine::Ref<LoadingGameplay> gameplayLoading;
  static bool LoadingCoverShown() {
    AdsManager* a = instance.get();
    LoadingGameplay* cover = a ? a->gameplayLoading.get() : nullptr;
    return cover && cover->shown();
  }
  static void ShowLoadingCover() {
    AdsManager* a = instance.get();
    if (LoadingGameplay* cover = a ? a->gameplayLoading.get() : nullptr) cover->SetActive(true);
  }

  static void ResetStatics() {
    instance = nullptr;
    deviceCaliber = DeviceCaliber::highDevice;
    rewardType = RewardType::Continue;
  }
};

}  // namespace deepfin
