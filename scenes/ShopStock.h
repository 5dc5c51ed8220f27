#pragma once
// What the shop sells: the price of one random draw on each tab, what the coins video pays, and
// which catalogue items are rare. Items not listed as rare are common.

#include <array>

#include "menu/Shop.h"
#include "menu/ShopObj.h"

namespace deepfin::ShopStock {

// By tab: fish, crowns, swords.
inline constexpr std::array<Shop::DrawPrice, 3> kDrawPrices{{
    {5000, 20},
    {5000, 20},
    {5000, 20},
}};

// Coins a watched shop video brings (the video service pays them; this is what the button
// promises).
inline constexpr int kVideoCoins = 2500;

struct RareItem {
  int index;  // catalogue index
  BuyType rarity;
};

inline constexpr RareItem kRareFish[] = {
    {6, BuyType::Gems},  {9, BuyType::Gems},
    {11, BuyType::Gems}, {14, BuyType::Event},  // the results screen's reward fish
    {15, BuyType::Gems}, {17, BuyType::Gems},
};
inline constexpr RareItem kRareCrowns[] = {
    {4, BuyType::Gems}, {5, BuyType::Gems}, {6, BuyType::Gems}, {7, BuyType::Gems}};
inline constexpr RareItem kRareSwords[] = {
    {4, BuyType::Gems}, {5, BuyType::Gems}, {7, BuyType::Gems}};

// The rarity of item `index` of `kind`: the listed one, else common.
constexpr BuyType RarityOf(ObjectType kind, int index) {
  auto find = [index](const auto& table) {
    for (const RareItem& r : table)
      if (r.index == index) return r.rarity;
    return BuyType::Coins;
  };
  switch (kind) {
    case ObjectType::Crown:
      return find(kRareCrowns);
    case ObjectType::Sword:
      return find(kRareSwords);
    case ObjectType::Fish:
      break;
  }
  return find(kRareFish);
}

}  // namespace deepfin::ShopStock
