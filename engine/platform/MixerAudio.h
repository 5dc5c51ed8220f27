#pragma once
// Sound output through SDL2_mixer. The device is opened lazily, at the first sound; when it
// cannot be opened the reason is logged once and the output goes on silent. The sound
// library's own complaints about missing devices (ALSA prints them to stderr) are kept out of
// the terminal: the first of them goes into that one log line. Every clip is converted to the
// device's format (44100 Hz, 16-bit stereo) once and mixed on one of the mixer's channels.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine {

class MixerAudio final : public Audio {
 public:
  MixerAudio() = default;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool silent() const override { return state_ == State::Failed; }
  bool deviceOpen() const override { return state_ == State::Open; }

  void Prepare() override { EnsureDevice(); }
  Voice Start(const Clip& clip, bool loop, float volume) override;
  void Halt(Voice v) override;
  void Pause(Voice v) override;
  void Resume(Voice v) override;
  void SetVolume(Voice v, float volume) override;
  bool Sounding(Voice v) const override;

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

  State state_ = State::Untried;
  bool initialisedSdlAudio_ = false;
  std::map<const AudioClip*, std::unique_ptr<Converted>> converted_;
  std::vector<std::uint64_t> channelSerial_;  // serial of the voice each channel last started
  std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
