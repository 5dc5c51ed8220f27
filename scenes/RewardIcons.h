#pragma once
// The picture of a reward on its slot (daily calendar, wheel, pass): the reward's own icon when
// it has one, else a coin, a gem, or the catalogue item's picture. And what the rest of a
// reward's slot needs from the catalogue and the shop's stock: the item's rarity and its name.

#include <string>

#include "engine/render/Sprite.h"
#include "menu/PassReward.h"
#include "menu/RevealCard.h"

namespace deepfin {

engine::Sprite RewardIcon(const PassReward& reward);
// An item's rarity in the shop's stock (common unless listed); Coins for coins and gems.
BuyType ItemRarity(const PassReward& reward);
// Fills in what a reward table leaves out: the icon (when it has none) and an item's rarity
// from the shop's stock, which sets what a duplicate pays.
void DressReward(PassReward& reward);
// How `reward` shows on the reveal card: "Silver crown" and its rarity, "250 coins".
RevealCard::Look RevealLook(const PassReward& reward);

}  // namespace deepfin
