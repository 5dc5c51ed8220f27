#pragma once
// Marks an enemy's body for the off-screen indicator; the indicator comes with the HUD.

#include "engine/core/Component.h"

namespace deepfin {

class IndicatorOff : public engine::Behaviour {};

}  // namespace deepfin
