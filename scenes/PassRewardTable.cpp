#include "scenes/PassRewardTable.h"

namespace deepfin {
namespace {

PassReward Coins(int amount) {
  return {PassRewardType::Coins, amount, 0, nullptr};
}
PassReward Gems(int amount) {
  return {PassRewardType::Gems, amount, 0, nullptr};
}
PassReward Item(PassRewardType type, int catalogueIndex) {
  return {type, 0, catalogueIndex, nullptr};
}

}  // namespace

// Item 0 of each kind is every player's from the first run; fish 14 is the results screen's
// reward. Neither appears here.
const std::vector<PassReward>& FreePassRewards() {
  static const std::vector<PassReward> rewards = {
      Coins(100),                      // level 1
      Gems(5),                         // 2
      Item(PassRewardType::Fish, 1),   // 3: Azure
      Coins(250),                      // 4
      Item(PassRewardType::Crown, 1),  // 5: Silver
      Gems(10),                        // 6
      Item(PassRewardType::Sword, 1),  // 7: Golden
      Coins(500),                      // 8
      Item(PassRewardType::Fish, 5),   // 9: Lemon
      Gems(25),                        // 10
  };
  return rewards;
}

const std::vector<PassReward>& GoldPassRewards() {
  static const std::vector<PassReward> rewards = {
      Gems(10),                        // level 1
      Item(PassRewardType::Fish, 2),   // 2: Mint
      Coins(500),                      // 3
      Item(PassRewardType::Crown, 3),  // 4: Emerald
      Gems(25),                        // 5
      Item(PassRewardType::Sword, 4),  // 6: Crystal
      Item(PassRewardType::Fish, 12),  // 7: Rose
      Coins(1500),                     // 8
      Item(PassRewardType::Crown, 7),  // 9: Sun
      Item(PassRewardType::Fish, 15),  // 10: Abyss
  };
  return rewards;
}

}  // namespace deepfin
