#pragma once
// The player fish's sounds. For now it counts what it was asked to play; the clips come with
// the sound system.

#include "engine/core/Component.h"

namespace deepfin {

class PlayerSounds : public engine::Behaviour {
 public:
  int eatSounds = 0;
  int transformSounds = 0;
  void EnemyEatSound() { ++eatSounds; }
  void TransformSound() { ++transformSounds; }
};

class SoundManager {
 public:
  static inline int bossEatSounds = 0;
  static void PlayBossEatSound() { ++bossEatSounds; }
};

}  // namespace deepfin
