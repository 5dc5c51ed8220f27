#pragma once
// The holiday pass's rewards, one per level on each track: the free track and the richer gold
// one. Both lists have the same length, the number of pass levels. Items are named by their
// catalogue index.

#include <vector>

#include "menu/PassReward.h"

namespace deepfin {

const std::vector<PassReward>& FreePassRewards();
const std::vector<PassReward>& GoldPassRewards();

}  // namespace deepfin
