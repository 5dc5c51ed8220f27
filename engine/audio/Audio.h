#pragma once
// Sound output, behind an interface of ours: the platform's mixer (MixerAudio, SDL_mixer) or
// SilentAudio, chosen at start-up. A headless engine and tests use the silent one. Sound
// players (AudioSource) keep their own state on the engine's clock, so the game behaves the
// same whichever output it has; only what is heard differs.
//
// Callers hold Voices, not channel numbers: a channel is reused once its sound ends, and a stale
// Voice then refers to nothing, so stopping it cannot cut off someone else's sound.

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class Audio {
 public:
  static constexpr int kDeviceRate = 44100;  // frames per second
  static constexpr int kChannels = 32;       // sounds that can be heard at once

  struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
  };

  virtual ~Audio() = default;

  // Nothing will be heard. An output that opens its device on the first sound reads as not
  // silent until it has tried.
  virtual bool silent() const = 0;
  virtual bool deviceOpen() const = 0;

  // Opens the device now rather than at the first sound, so that cost falls where the caller
  // chooses (a window does it while its splash shows).
  virtual void Prepare() {}

  // Starts `clip` at `volume` (0 to 1), looping until halted when `loop`. An empty Voice when
  // silent, the clip is empty, or every channel is busy.
  virtual Voice Start(const Clip& clip, bool loop, float volume) = 0;
  virtual void Halt(Voice v) = 0;
  // Holds the voice where it is, and lets it go on from there. A paused voice keeps its
  // channel and still reads as Sounding.
  virtual void Pause(Voice v) = 0;
  virtual void Resume(Voice v) = 0;
  virtual void SetVolume(Voice v, float volume) = 0;
  // The output is still playing this voice.
  virtual bool Sounding(Voice v) const = 0;
};

// Hears nothing and touches no device: every Start gives an empty Voice.
class SilentAudio final : public Audio {
 public:
  bool silent() const override { return true; }
  bool deviceOpen() const override { return false; }
  Voice Start(const Clip&, bool, float) override { return {}; }
  void Halt(Voice) override {}
  void Pause(Voice) override {}
  void Resume(Voice) override {}
  void SetVolume(Voice, float) override {}
  bool Sounding(Voice) const override { return false; }
};

}  // namespace engine
