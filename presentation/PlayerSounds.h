#pragma once
// A fish's eating and growth sounds, played on the sound player of its own object. Silent while
// SettingsPanel::isSound is off.

#include <cstddef>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "presentation/SoundManager.h"

namespace deepfin {

class PlayerSounds : public engine::Behaviour {
 public:
  // Delay of the growth sound after the transformation starts, real seconds.
  static constexpr float kTransformDelay = 0.1f;
  // Eating sounds one fish may have sounding at once without allocating.
  static constexpr std::size_t kOverlappingEatSounds = 4;

  engine::Ref<engine::AudioSource> audioSource;
  engine::Clip eatEnemy;
  engine::Clip eatEnemy2;
  engine::Clip transformSound;

  // This fish ate another: eatEnemy or eatEnemy2, even odds, once.
  void EnemyEatSound();
  // The player's fish turned into another fish: transformSound after kTransformDelay.
  void TransformSound();

 protected:
  // Takes the sound player of this object (adding one if there is none) and the synthesised
  // clips for any left unset.
  void Awake() override;

 private:
  // The pick between the two eating sounds has its own stream, so switching sound on or off
  // never shifts the game's seeded draws.
  engine::Random pick_{0x5eedf15bULL};
};

}  // namespace deepfin
