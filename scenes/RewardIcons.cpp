/*
 * Turns a reward into what the screens show of it: a picture, a rarity and a worded name.
 * RevealLook and DressReward both build on RewardIcon and ItemRarity, so a reward looks the same
 * wherever it appears.
 */
#include "scenes/RewardIcons.h"

#include "menu/ShopObj.h"
#include "scenes/Art.h"
#include "scenes/Catalogue.h"
#include "scenes/ShopStock.h"

namespace deepfin {

engine::Sprite RewardIcon(const PassReward& reward) {
  // An icon already set wins, so dressing a reward twice keeps its first picture.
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
  return nullptr;
}

// Coins and gems have no stock entry to look up and count as BuyType::Coins.
BuyType ItemRarity(const PassReward& reward) {
  return reward.IsItem() ? ShopStock::RarityOf(ShopTabOf(reward.rewardType), reward.index)
                         : BuyType::Coins;
}

void DressReward(PassReward& reward) {
  reward.icon = RewardIcon(reward);
  reward.rarity = ItemRarity(reward);
}

RevealCard::Look RevealLook(const PassReward& reward) {
  RevealCard::Look look;
  look.picture = RewardIcon(reward);
  const char* name = nullptr;
  const char* kind = "";
  switch (reward.rewardType) {
    case PassRewardType::Coins:
      // Currencies return early with the amount as their name, for example "250 coins", and leave
      // the rarity at its default.
      look.name = std::to_string(reward.rewardAmount) + " coins";
      return look;
    case PassRewardType::Gems:
      look.name = std::to_string(reward.rewardAmount) + " gems";
      return look;
    case PassRewardType::Fish:
      name = FishName(reward.index);
      kind = "fish";
      break;
    case PassRewardType::Crown:
      name = CrownName(reward.index);
      kind = "crown";
      break;
    case PassRewardType::Sword:
      name = SwordName(reward.index);
      kind = "sword";
      break;
  }
  // An item without a name falls back to its kind, as in "A fish".
  look.name = name ? std::string(name) + " " + kind : std::string("A ") + kind;
  look.rarity = ShopObj::RarityLabel(ItemRarity(reward));
  return look;
}

}  // namespace deepfin
