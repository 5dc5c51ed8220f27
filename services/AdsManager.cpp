#include "services/AdsManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProfileStore.h"

#include "profile/Constants.h"
#include "profile/GlobalManager.h"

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

void AdsManager::SetGrant(RewardType type, engine::Lifetime owner, std::function<void()> grant) {
  grants_[type] = Grant{std::move(owner), std::move(grant)};
}

void AdsManager::GetReward() {
  const RewardType type = rewardType;
  const int number = static_cast<int>(type);
  try {
    engine::ProfileStore& s = engine().store();
    auto addTime = [&s](const char* key) {
      const std::int64_t t = static_cast<std::int64_t>(s.GetInt(key)) + 10;
      s.SetInt(key, static_cast<int>(std::min<std::int64_t>(t, std::numeric_limits<int>::max())));
    };
    switch (type) {
      case RewardType::IOTime:
        addTime("IOTime");
        break;
      case RewardType::SwordTime:
        addTime("SwordTime");
        break;
      case RewardType::IOPower3X:
        s.SetInt("3xPowerUp", 1);
        break;
      case RewardType::OneThousandCoins:
        if (GlobalManager* g = GlobalManager::Instance()) g->SetCoins(1000);
        break;
      case RewardType::TWoThousandFiveHundrerCoins:
        if (GlobalManager* g = GlobalManager::Instance()) g->SetCoins(2500);
        break;
      case RewardType::FishReward:
        s.SetInt(std::string(Constants::currentFishPref) + std::to_string(Constants::rewardFishId),
                 1);
        break;
      default:
        break;
    }
  } catch (const std::exception& ex) {
    spdlog::error("rewarded video: the grant of reward {} failed: {}", number, ex.what());
    return;
  }
  auto it = grants_.find(type);
  if (it == grants_.end() || !it->second.owner.Alive() || !it->second.grant) return;
  try {
    auto grant = it->second.grant;  // a copy: the grant may register others
    grant();
  } catch (const std::exception& ex) {
    spdlog::error("rewarded video: the grant of reward {} failed: {}", number, ex.what());
  }
}

}  // namespace deepfin
