#pragma once
// The picture of a reward on its slot (daily calendar, wheel, pass): the reward's own icon when
// it has one, else a coin, a gem, or the catalogue item's picture.

#include "engine/render/Sprite.h"
#include "menu/PassReward.h"

namespace deepfin {

engine::Sprite RewardIcon(const PassReward& reward);

}  // namespace deepfin
