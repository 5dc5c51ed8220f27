#pragma once
// The game's sounds, synthesised from sine and triangle voices under envelopes: two bubbly eat
// pops, the growth shimmer, the boss's call, the boss's gulp and a calm looping theme. Built once
// per process on first use (a few milliseconds) and shared by every player of the run.

#include "engine/audio/AudioClip.h"

namespace deepfin {

struct SoundBank {
  static constexpr int kRate = 44100;  // frames per second of every clip

  engine::Clip eatEnemy;
  engine::Clip eatEnemy2;
  engine::Clip transform;
  engine::Clip boss;
  engine::Clip bossEat;
  engine::Clip theme;  // loops seamlessly: notes that run past the end wrap to the start

  static const SoundBank& Get();
  // A fresh set; Get() keeps one of these.
  static SoundBank Synthesise();
};

}  // namespace deepfin
