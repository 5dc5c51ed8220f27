#pragma once
// One reward of the pass, the daily calendar or the wheel: coins or gems by the amount, or a
// fish, crown or sword of the catalogue by its index.

#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"
#include "menu/ShopObj.h"

namespace engine {
class Engine;
class ProfileStore;
}  // namespace engine

namespace deepfin {

enum class PassRewardType : std::int32_t { Coins = 0, Gems = 1, Fish = 2, Crown = 3, Sword = 4 };

const char* PassRewardTypeName(PassRewardType t);
// The kind in words a player reads: "coins", "gems", "fish", "crown", "sword".
const char* PassRewardKindWord(PassRewardType t);
// The shop tab an item of this kind belongs to (coins and gems: the fish tab).
ObjectType ShopTabOf(PassRewardType t);

// What a grant paid: the reward itself, or for an item the player owned already the coins of
// the duplicate table instead.
struct GrantResult {
  bool duplicate = false;
  int coinsPaid = 0;  // only for a duplicate
};

struct PassReward {
  PassRewardType rewardType = PassRewardType::Coins;
  int rewardAmount = 0;  // coins or gems
  int index = 0;         // catalogue index of the fish, crown or sword
  engine::Sprite icon;   // the picture on the reward's slot
  // The item's rarity, which sets what a duplicate pays; filled in with the icon when the
  // reward's slot is built (a common item unless the shop's stock says otherwise).
  BuyType rarity = BuyType::Coins;

  // A fish, crown or sword (not coins or gems).
  bool IsItem() const;
  // "Fish", "Crown" or "Sword" for an item (its ownership prefix and equipped key); null for
  // coins and gems.
  const char* ItemKey() const;
  // An item whose ownership key holds 1 now.
  bool OwnedAlready(const engine::ProfileStore& s) const;
  // The coins this reward pays instead when the item is owned already.
  int DuplicatePay() const;

  // Grants the reward without a log line: coins and gems through the profile manager (so
  // every wallet label follows), an item by its ownership key; an item owned already pays
  // DuplicatePay() coins instead.
  GrantResult Grant(engine::Engine& e) const;
  // Grants it and logs "Reward Claimed " with the type's name and the amount (and a duplicate's
  // coins on a line of their own).
  GrantResult Claim(engine::Engine& e) const;
};

}  // namespace deepfin
