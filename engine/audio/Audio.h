#pragma once
// Sound output through SDL2_mixer. The device is opened lazily, at the first sound, and only
// when the engine is not headless; when it cannot be opened the reason is logged once and the
// game goes on silent. Every clip is converted to the device's format (44100 Hz, 16-bit stereo)
// once and mixed on one of the mixer's channels.
//
// Callers hold Voices, not channel numbers: a channel is reused once its sound ends, and a stale
// Voice then refers to nothing, so stopping it cannot cut off someone else's sound.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

struct Mix_Chunk;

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

  explicit Audio(bool headless);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Nothing will be heard: headless, or the device failed to open. Before the first sound a
  // windowed engine reads as not silent, since the device has not been tried yet.
  bool silent() const { return headless_ || state_ == State::Failed; }
  bool deviceOpen() const { return state_ == State::Open; }

  // Starts `clip` at `volume` (0 to 1), looping until halted when `loop`. An empty Voice when
  // silent, the clip is empty, or every channel is busy.
  Voice Start(const Clip& clip, bool loop, float volume);
  void Halt(Voice v);
  // Holds the voice where it is, and lets it go on from there. A paused voice keeps its
  // channel and still reads as Sounding.
  void Pause(Voice v);
  void Resume(Voice v);
  void SetVolume(Voice v, float volume);
  // The mixer is still playing this voice.
  bool Sounding(Voice v) const;

 private:
  enum class State { Untried, Open, Failed };
  struct Converted {
    Clip clip;                         // keeps the source alive while its chunk exists
    std::vector<std::int16_t> frames;  // interleaved stereo at kDeviceRate
    Mix_Chunk* chunk = nullptr;
  };
  bool EnsureDevice();
  Mix_Chunk* ChunkFor(const Clip& clip);
  bool Owns(Voice v) const;

  bool headless_;
  State state_ = State::Untried;
  bool initialisedSdlAudio_ = false;
  std::map<const AudioClip*, std::unique_ptr<Converted>> converted_;
  std::vector<std::uint64_t> channelSerial_;  // serial of the voice each channel last started
  std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
