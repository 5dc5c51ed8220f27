#pragma once
// The prize wheel's slots as the designer sets them: what each pays and the colour of its sector.

#include <vector>

#include "engine/core/Math.h"
#include "menu/PassReward.h"

namespace deepfin {

struct WheelSlot {
  PassReward reward;   // its icon is filled in by the panel
  engine::Color face;  // the sector's colour on the disc
};

// In wheel order: slot 0 stands under the pointer when the disc is unturned, and each next slot
// follows clockwise, so it comes under the pointer as the disc turns counter-clockwise.
const std::vector<WheelSlot>& WheelSlots();

}  // namespace deepfin
