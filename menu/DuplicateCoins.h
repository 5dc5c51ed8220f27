#pragma once
// What a prize pays when the player owns it already: coins instead of the fish, crown or sword,
// by its kind and rarity. Every path that grants an item (the pass, the daily calendar, the
// wheel) pays from this one table, so a prize is never worth nothing.

#include "menu/PassReward.h"
#include "menu/ShopObj.h"

namespace deepfin::DuplicateCoins {

struct Row {
  PassRewardType kind;
  int common;  // coins for an item of rarity Coins
  int rare;    // coins for any rarer item
};

// A shop draw costs 5000 coins: a duplicate pays back a share of that, more for a rare item.
inline constexpr Row kTable[] = {
    {PassRewardType::Fish, 1000, 2500},
    {PassRewardType::Crown, 750, 2000},
    {PassRewardType::Sword, 750, 2000},
};

// The coins for a duplicate of `kind` and `rarity`; 0 for coins and gems, which are never
// duplicates.
constexpr int For(PassRewardType kind, BuyType rarity) {
  for (const Row& r : kTable)
    if (r.kind == kind) return rarity == BuyType::Coins ? r.common : r.rare;
  return 0;
}

}  // namespace deepfin::DuplicateCoins
