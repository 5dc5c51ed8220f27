#pragma once
// The prize wheel.

#include "engine/core/Component.h"

namespace deepfin {

class SpinningWheel : public engine::Behaviour {
 public:
  int spinsStarted = 0;
  // Spins the wheel (the video spin's grant).
  void StartSpin() { ++spinsStarted; }
};

}  // namespace deepfin
