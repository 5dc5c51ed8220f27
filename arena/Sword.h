#pragma once
// A sword carried in the sword modes. For now only its level; kills and trophies come with the
// full sword.

#include "engine/core/Component.h"

namespace deepfin {

class Sword : public engine::Behaviour {
 public:
  int currentLevel = 0;
  int CurrentLevel() const { return currentLevel; }
  // Sets the level and grows the sword by 0.05 per level on each axis, on top of its scale now.
  void SetCurrentLevel(int value);
};

}  // namespace deepfin
