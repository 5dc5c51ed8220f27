#pragma once
// Unlimited modes: raises the shared difficulty (MenuManager::difficulltyLevel) one step every
// difficultyTimeInterval seconds of game time until VeryHard, then switches itself off. The
// match manager creates it from its difficultyIncreaser template. Enemies take a raised
// difficulty at their next activation and their next timer reset.

#include "engine/core/Component.h"

namespace deepfin {

class DifficultyIncreaseWithTime : public engine::Behaviour {
 public:
  float difficultyTimeInterval = 45;  // seconds of game time per step
  float timerValue = 0;               // seconds to the next step

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace deepfin
