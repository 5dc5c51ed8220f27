#pragma once
// The seven gifts of the daily-reward calendar, day 1 first. Item rewards name a catalogue
// index and an amount of 1; their pictures come from the catalogue when the panel is built.

#include <array>

#include "menu/DailyRewardManager.h"
#include "menu/PassReward.h"

namespace deepfin {

const std::array<PassReward, DailyRewardManager::kDays>& DailyRewardTable();

}  // namespace deepfin
