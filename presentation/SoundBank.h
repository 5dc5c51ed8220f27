#pragma once
// The game's sounds, synthesised from sine and triangle voices under envelopes: two bubbly eat
// pops, the growth shimmer, the boss's call, the boss's gulp and a calm looping theme. Built once
// once per process and shared by every player of the run.

#include "engine/audio/AudioClip.h"

namespace deepfin {

struct SoundBank {
  static constexpr int kRate = 44100;  // frames per second of every clip

  // Each clip is made on its first request and kept for the run; its samples are synthesised
  // only when a sound output first plays it (or SynthesiseAll runs), so a silent run, or a
  // test that only builds fish, never pays for them.
  static const engine::Clip& EatEnemy();
  static const engine::Clip& EatEnemy2();
  static const engine::Clip& Transform();
  static const engine::Clip& Boss();
  static const engine::Clip& BossEat();
  // Loops seamlessly: notes that run past the end wrap to the start.
  static const engine::Clip& Theme();

  // Synthesises every clip's samples now; safe on another thread while the game runs.
  static void SynthesiseAll();
};

}  // namespace deepfin
