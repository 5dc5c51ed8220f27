#include "presentation/PlayerSounds.h"

#include "engine/core/GameObject.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SoundBank.h"

namespace deepfin {

void PlayerSounds::Awake() {
  if (!audioSource) {
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = gameObject().AddComponent<engine::AudioSource>();
  }
  // Eating sounds overlap when a fish eats in quick succession: room for a few, made with the
  // fish rather than at its meals.
  audioSource->ReserveOneShots(kOverlappingEatSounds);
  if (!eatEnemy) eatEnemy = SoundBank::EatEnemy();
  if (!eatEnemy2) eatEnemy2 = SoundBank::EatEnemy2();
  if (!transformSound) transformSound = SoundBank::Transform();
}

void PlayerSounds::EnemyEatSound() {
  if (!SettingsPanel::isSound || !audioSource) return;
  audioSource->PlayOneShot(pick_.Range(0, 2) == 0 ? eatEnemy : eatEnemy2);
}

void PlayerSounds::TransformSound() {
  if (!SettingsPanel::isSound || !audioSource) return;
  audioSource->clip = transformSound;
  audioSource->PlayDelayed(kTransformDelay);
}

}  // namespace deepfin
