/*
 * Chooses a reward's picture: its own icon first, otherwise one by type, where the index matters
 * only for fish, crowns and swords.
 */
#include "scenes/RewardIcons.h"

#include "scenes/Art.h"
#include "scenes/Catalogue.h"

namespace deepfin {

engine::Sprite RewardIcon(const PassReward& reward) {
  if (reward.icon) return reward.icon;
  switch (reward.rewardType) {
    case PassRewardType::Coins:
      return art::Coin();
    case PassRewardType::Gems:
      return art::Gem();
    case PassRewardType::Fish:
      return FishIcon(reward.index);
    case PassRewardType::Crown:
      return CrownIcon(reward.index);
    case PassRewardType::Sword:
      return SwordIcon(reward.index);
  }
  // For a type that matches no case; Fit accepts the null sprite.
  return nullptr;
}

}  // namespace deepfin
