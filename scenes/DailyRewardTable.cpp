/*
 * Hands every caller the same read-only reward list, built on the first call and kept until the
 * program ends, so the returned reference stays valid.
 */
#include "scenes/DailyRewardTable.h"

namespace deepfin {

const std::array<PassReward, DailyRewardManager::kDays>& DailyRewardTable() {
  using T = PassRewardType;
  static const std::array<PassReward, DailyRewardManager::kDays> table = {{
      {T::Coins, 100, 0, nullptr},
      {T::Gems, 5, 0, nullptr},
      {T::Coins, 250, 0, nullptr},
      {T::Fish, 1, 3, nullptr},  // Coral
      {T::Gems, 15, 0, nullptr},
      {T::Crown, 1, 5, nullptr},  // Ice
      {T::Sword, 1, 4, nullptr},  // Crystal
  }};
  return table;
}

}  // namespace deepfin
