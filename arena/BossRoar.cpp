/*
 * Plays the boss sound on the first sighting only, which counts even without a SoundManager.
 */
#include "arena/BossRoar.h"

#include "presentation/SoundManager.h"

namespace deepfin {

void BossRoar::OnBecameVisible() {
  if (roared_) return;
  roared_ = true;
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayBossSound();
}

}  // namespace deepfin
