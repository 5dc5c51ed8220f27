// What a prize the player owns already pays instead: coins by its kind and rarity, rare items
// more; coins and gems are never duplicates.
#include <gtest/gtest.h>

#include <string>

#include "menu/DuplicateCoins.h"
#include "scenes/ShopStock.h"

namespace deepfin {
namespace {

TEST(DuplicateCoins, PayByKindAndRarityAndRareItemsPayMore) {
  struct Case {
    PassRewardType kind;
    BuyType rarity;
    int coins;
  };
  const Case cases[] = {
      {PassRewardType::Fish, BuyType::Coins, 1000},  {PassRewardType::Fish, BuyType::Gems, 2500},
      {PassRewardType::Fish, BuyType::Event, 2500},  {PassRewardType::Crown, BuyType::Coins, 750},
      {PassRewardType::Crown, BuyType::Gems, 2000},  {PassRewardType::Sword, BuyType::Coins, 750},
      {PassRewardType::Sword, BuyType::Video, 2000}, {PassRewardType::Coins, BuyType::Coins, 0},
      {PassRewardType::Gems, BuyType::Gems, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PassRewardTypeName(c.kind)) + " of rarity " +
                 std::to_string(static_cast<int>(c.rarity)));
    EXPECT_EQ(DuplicateCoins::For(c.kind, c.rarity), c.coins);
  }
  // Every item kind has a row, and a duplicate never pays back a whole draw in the shop.
  for (PassRewardType kind : {PassRewardType::Fish, PassRewardType::Crown, PassRewardType::Sword}) {
    EXPECT_GT(DuplicateCoins::For(kind, BuyType::Coins), 0);
    EXPECT_GT(DuplicateCoins::For(kind, BuyType::Gems), DuplicateCoins::For(kind, BuyType::Coins));
    for (const Shop::DrawPrice& price : ShopStock::kDrawPrices)
      EXPECT_LT(DuplicateCoins::For(kind, BuyType::Gems), price.coins);
  }
}

}  // namespace
}  // namespace deepfin
