/*
 * Pays out one reward and reports what was really paid. Coins and gems go to the wallet, while
 * items become a 1 under their ownership key in the profile, or coins if that key already holds 1.
 * The result travels back to the caller, which can pass it on to the reveal card.
 */
#include "menu/PassReward.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/ProfileStore.h"
#include "menu/DuplicateCoins.h"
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
  // Reached only by a value outside the enum, such as a bad number cast to it.
  return "?";
}

const char* PassRewardKindWord(PassRewardType t) {
  switch (t) {
    case PassRewardType::Coins:
      return "coins";
    case PassRewardType::Gems:
      return "gems";
    case PassRewardType::Fish:
      return "fish";
    case PassRewardType::Crown:
      return "crown";
    case PassRewardType::Sword:
      return "sword";
  }
  return "prize";
}

ObjectType ShopTabOf(PassRewardType t) {
  return t == PassRewardType::Crown   ? ObjectType::Crown
         : t == PassRewardType::Sword ? ObjectType::Sword
                                      : ObjectType::Fish;
}

bool PassReward::IsItem() const {
  return ItemKey() != nullptr;
}

// The key serves twice: alone it stores the equipped index, and with an index appended it stores
// ownership, so fish 7 is owned when "Fish7" holds 1.
const char* PassReward::ItemKey() const {
  switch (rewardType) {
    case PassRewardType::Fish:
      return Constants::currentFishPref;
    case PassRewardType::Crown:
      return Constants::currentCrownPref;
    case PassRewardType::Sword:
      return Constants::currentSwordPref;
    case PassRewardType::Coins:
    case PassRewardType::Gems:
      break;
  }
  return nullptr;
}

bool PassReward::OwnedAlready(const engine::ProfileStore& s) const {
  const char* prefix = ItemKey();
  // The null test comes first because a std::string must not be built from a null pointer.
  return prefix && s.GetInt(std::string(prefix) + std::to_string(index)) == 1;
}

int PassReward::DuplicatePay() const {
  return DuplicateCoins::For(rewardType, rarity);
}

// Keeps no record of the grant itself: a second call pays currency again, or duplicate coins for
// an item, so the caller must guard against repeats.
GrantResult PassReward::Grant(engine::Engine& e) const {
  GlobalManager* wallet = GlobalManager::Instance();
  switch (rewardType) {
    case PassRewardType::Coins:
      // The argument is a change to the balance, not a new balance; the shop pays by passing a
      // negative cost.
      if (wallet) wallet->SetCoins(rewardAmount);
      return {};
    case PassRewardType::Gems:
      if (wallet) wallet->SetGems(rewardAmount);
      return {};
    case PassRewardType::Fish:
    case PassRewardType::Crown:
    case PassRewardType::Sword:
      break;
  }
  // Ownership is tested before the key is written below; the other way round, each new item would
  // count as a duplicate.
  if (OwnedAlready(e.store())) {
    const int coins = DuplicatePay();
    if (wallet)
      wallet->SetCoins(coins);
    else
      spdlog::error("reward: no profile manager to pay a duplicate's {} coins", coins);
    // Without a wallet the item is still reported as a duplicate, but with 0 coins, so the card
    // does not promise a payment that was not made.
    return {true, wallet ? coins : 0};
  }
  e.store().SetInt(std::string(ItemKey()) + std::to_string(index), 1);
  return {};
}

GrantResult PassReward::Claim(engine::Engine& e) const {
  const GrantResult result = Grant(e);
  spdlog::info("Reward Claimed {}{}", PassRewardTypeName(rewardType), rewardAmount);
  if (result.duplicate)
    spdlog::info("reward: {} {} was owned already; paid {} coins instead",
                 PassRewardTypeName(rewardType), index, result.coinsPaid);
  return result;
}

}  // namespace deepfin
