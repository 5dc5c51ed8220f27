#pragma once
// The rewarded-video service: the device class, the video entry points and the grants of a
// watched video. Lives on the services object that survives scene loads.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/RewardedVideo.h"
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

  // The video service; when unset, `rewardedAvailable` stands in (tests).
  std::shared_ptr<engine::RewardedVideo> video;

  // Whether a rewarded video can be shown now.
  virtual bool IsRewardedAvailable() const;
  // Shows the video; once it has been watched to the end the pending `rewardType` is granted.
  virtual void ShowRewarded();
  // Makes sure a video is loading.
  virtual void RequestRewarded();

  // The grant of a watched video, by the pending `rewardType`: first the service's own part
  // (the profile writes: extra match time, the power-up flag, coins, the reward fish), then the
  // part a scene registered for that reward (SetGrant). A failure in either is logged and the
  // rest of the grant skipped.
  void GetReward();

  // A scene's part of a grant (a panel's effect of the reward), run while `owner` lives; a later
  // registration for the same reward replaces it. The panels register theirs when they wake, so
  // this service knows reward types, not panels.
  static void SetGrant(RewardType type, engine::Lifetime owner, std::function<void()> grant);

  // Test state when there is no video service.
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
    grants_.clear();
    deviceCaliber = DeviceCaliber::highDevice;
    rewardType = RewardType::Continue;
  }

 private:
  struct Grant {
    engine::Lifetime owner;
    std::function<void()> grant;
  };
  static inline std::map<RewardType, Grant> grants_;
};

}  // namespace deepfin
