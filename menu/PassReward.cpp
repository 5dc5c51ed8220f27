/*
 * Turns a reward into profile changes. Coins and gems go through the profile manager, while an
 * item is recorded as owned by writing 1 under its own key. Claim runs Grant first, then logs.
 */
#include "menu/PassReward.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "profile/Constants.h"
#include "profile/GlobalManager.h"

namespace deepfin {

const char* PassRewardTypeName(PassRewardType t) {
  switch (t) {
    case PassRewardType::Coins:
      return "Coins";
    case PassRewardType::Gems:
      return "Gems";
    case PassRewardType::Fish:
      return "Fish";
    case PassRewardType::Crown:
      return "Crown";
    case PassRewardType::Sword:
      return "Sword";
  }
  return "?";
}

void PassReward::Grant(engine::Engine& e) const {
  GlobalManager* wallet = GlobalManager::Instance();
  const char* prefix = nullptr;
  switch (rewardType) {
    case PassRewardType::Coins:
      // The amount is a change to the balance, not a new balance: the shop pays with
      // SetCoins(-cost).
      if (wallet) wallet->SetCoins(rewardAmount);
      return;
    case PassRewardType::Gems:
      if (wallet) wallet->SetGems(rewardAmount);
      return;
    case PassRewardType::Fish:
      prefix = Constants::currentFishPref;
      break;
    case PassRewardType::Crown:
      prefix = Constants::currentCrownPref;
      break;
    case PassRewardType::Sword:
      prefix = Constants::currentSwordPref;
      break;
  }
  // The bare prefix is the key holding the equipped item, so the index must follow it: index 3
  // writes prefix + "3".
  if (prefix) e.store().SetInt(std::string(prefix) + std::to_string(index), 1);
}

void PassReward::Claim(engine::Engine& e) const {
  Grant(e);
  spdlog::info("Reward Claimed {}{}", PassRewardTypeName(rewardType), rewardAmount);
}

}  // namespace deepfin
