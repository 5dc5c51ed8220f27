#pragma once
// A particle emitter. Its state is what the game drives; the engine's ParticleField moves the
// particles on game time and the renderer draws them.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleSystem : public Behaviour {
 public:
  bool playOnAwake = false;
  Color color;
  float rate = 20;        // particles per second
  float lifetime = 0.6f;  // seconds
  float size = 0.15f;     // world units

  void Play() {
    playing_ = true;
    ++playCount_;
  }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }

 protected:
  void Awake() override {
    if (playOnAwake) Play();
  }
  // An enabled system on an active object emits; otherwise its particles only fade.
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace engine
